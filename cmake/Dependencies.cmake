find_package(PkgConfig REQUIRED)
find_package(Boost 1.81 REQUIRED)
find_package(fmt REQUIRED)
find_package(glm REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(CLI11 REQUIRED)
find_package(ZLIB REQUIRED)
find_package(GTest REQUIRED)

# Each of these becomes the target PkgConfig::<name>.
foreach(name sdl2 SDL2_image glesv2 bullet openal freetype2 harfbuzz icu-uc libcurl cpp-httplib libxxhash nettle)
    pkg_check_modules(${name} REQUIRED QUIET IMPORTED_TARGET GLOBAL ${name})
endforeach()
