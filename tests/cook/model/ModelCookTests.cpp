/*
 * Writes small JSON model sources into a temporary folder, cooks them into GLB files and reads
 * those back, so the checks apply to the mesh as it is stored in the package. Source puts down the
 * text, CookAll cooks the folder and returns the faults, and Cooked loads one result; OfParts
 * chains the three for a single list of parts. CookAll has to run before Cooked or Bytes, which
 * read what it produced. The tests then measure volume, bounds, normals, colours, joints and fault
 * texts.
 */
#include "cook/model/CookModels.h"
#include "engine/base/Files.h"
#include "engine/render/Mesh.h"
#include "support/TestRuntime.h"

#include <gmock/gmock.h>

namespace kestrel::cook {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;

class ModelCook : public testing::Test {
protected:
    void Source(const std::string& address, std::string_view text) {
        WriteFile(_folder.Path() / "sources" / (address + ".model.json"), text);
    }

    // Each call builds a new Cook over the same two folders, so a second call in one test meets
    // the package that the first one left behind. The faults are taken after Sweep.
    std::set<std::string> CookAll() {
        Cook cook(_folder.Path() / "sources", _folder.Path() / "package");
        CookModels(cook);
        cook.Sweep();
        return cook.Faults();
    }

    std::string Bytes(const std::string& address) {
        return ReadFile(_folder.Path() / "package/content" / (address + ".glb"));
    }
    Mesh Cooked(const std::string& address) { return Mesh(ReadGlb(Bytes(address))); }

    // The parts are pasted between the brackets as raw JSON, so callers supply the quotes and
    // commas themselves. Every call overwrites Thing, which lets a test call this repeatedly. A
    // fault is reported with EXPECT because ASSERT cannot be used in a function that returns a
    // value.
    Mesh OfParts(std::string_view parts) {
        Source("Thing", fmt::format(R"({{"parts": [{}]}})", parts));
        EXPECT_THAT(CookAll(), ElementsAre());
        return Cooked("Thing");
    }

private:
    TestRuntime _runtime;
    TempFolder _folder;
};

/// Right only for closed shapes whose faces all look outwards.
float Volume(const MeshData& mesh) {
    float sum = 0;
    for (std::size_t i = 0; i < mesh.OpaqueIndices.size(); i += 3) {
        const auto corner = [&](std::size_t n) { return mesh.Vertices[mesh.OpaqueIndices[i + n]].Position; };
        // Signed volume of the tetrahedron between the origin and the triangle. It is positive
        // where the triangle's winding faces away from the origin, so the parts outside the solid
        // cancel out; a missing or reversed face leaves a wrong sum.
        sum += glm::dot(corner(0), glm::cross(corner(1), corner(2))) / 6;
    }
    return sum;
}

TEST_F(ModelCook, SolidsAreClosedAndFaceOutwards) {
    // The volumes are those of the faceted shapes: a 64-sided cylinder of radius 1 and height 2
    // has 32 * sin(5.625°) * 2 = 6.27, not 6.28. The two extrude lines trace the same L (area 3,
    // depth 2) in opposite directions, and both must face outwards. A scale of -1 must likewise
    // not turn the box inside out.
    const struct {
        std::string_view Line;
        float Volume;
    } cases[] = {
        {"box 1 2 3", 6},
        {"box 2 2 2 bevel .1", 7.885f},
        {"box 1 1 30", 30},
        {"box 1 2 3 mirror x", 12},
        {"box 1 2 3 scale -1 1 1", 6},
        {"box 2 3 2 taper 0", 4},
        {"wedge 1 2 3", 3},
        {"cyl 1 2 sides 64", 6.27f},
        {"cone 1 3 sides 64", 3.14f},
        {"sphere 1 sides 32", 4.12f},
        {"dome 1 sides 32", 2.06f},
        {"capsule 1 4 sides 32", 10.36f},
        {"torus 2 .5 sides 64", 8.15f},
        {"rod 1 0 0 0 0 0 2", 4},
        {"extrude 2 0 0 2 0 2 1 1 1 1 2 0 2", 6},
        {"extrude 2 0 2 1 2 1 1 2 1 2 0 0 0", 6},
    };
    for (const auto& [line, volume] : cases) {
        // The offset keeps the solid away from the origin, since a face lying in a plane through
        // the origin adds nothing and could go missing unnoticed. One percent is tight enough to
        // tell the bevelled box, 7.885, from a plain one, 8.
        EXPECT_NEAR(Volume(OfParts(fmt::format(R"("{} at 3 4 5")", line)).Data()), volume, volume * 0.01f) << line;
    }
}

TEST_F(ModelCook, OptionsPlaceParts) {
    // In the repeat case i runs 0, 1, 2, giving heights 2, 4, 6 at z 0, 5, 10, hence y from -3 to
    // 3 and z from -1 to 11. In the group case the turn about Y carries the box from z 4 to x 4,
    // and the group's offset then adds z 3. The second case shows that "on" rests the part after
    // its rotation.
    const struct {
        std::string_view Parts;
        Vec3 Min, Max;
    } cases[] = {
        {R"("box 2 4 2 on 1 1 0")", {0, 1, -1}, {2, 5, 1}},
        {R"("box 2 4 2 rot 0 0 90 on 0 0 0")", {-2, 0, -1}, {2, 2, 1}},
        {R"("box 2 2+i*2 2 repeat 3 0 0 5")", {-1, -3, -1}, {1, 3, 11}},
        {R"("box 2 2 2 at 5 0 0 ring 4")", {-6, -1, -6}, {6, 1, 6}},
        {R"(["group at 0 0 3 rot 0 90 0", "box 2 2 2 at 0 0 4"], "box 99 1 1 if 2<1")", {3, -1, 2}, {5, 1, 4}},
    };
    for (const auto& [parts, min, max] : cases) {
        const Bounds bounds = OfParts(parts).LocalBounds();
        EXPECT_LT(glm::distance(bounds.Min(), min) + glm::distance(bounds.Max(), max), 1e-4f) << parts;
    }
    // A full box has 12 triangles; each omitted side takes away two.
    EXPECT_EQ(OfParts(R"("box 1 1 1 omit -y +z")").TriangleCount(), 8);
    // Two triangles would cover the rectangle, so eight show that a long floor is subdivided.
    EXPECT_EQ(OfParts(R"("floor 1 30 at 0 0 15")").TriangleCount(), 8);
}

/// The angle between two directions, in degrees.
float Degrees(Vec3 a, Vec3 b) {
    // Rounding can push the dot product of two unit vectors slightly past 1, where acos gives NaN;
    // the clamp prevents that.
    return glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0F, 1.0F)));
}

TEST_F(ModelCook, RoundShapesShadeSmoothlyAndKeepTheirEdgesSharp) {
    // A normal passes if it points straight out from the Y axis, or along Y towards the vertex's
    // own end, as on a cap. With "flat" and 16 sides a corner lies 11.25 degrees off its face's
    // normal, far beyond the half degree allowed.
    const auto radial = [](const MeshVertex& vertex) {
        return Degrees(vertex.Normal, Vec3(vertex.Position.x, 0, vertex.Position.z)) < 0.5F ||
               Degrees(vertex.Normal, Vec3(0, vertex.Position.y, 0)) < 0.5F;
    };
    EXPECT_TRUE(std::ranges::all_of(OfParts(R"("cyl 1 2 sides 16")").Data().Vertices, radial));
    EXPECT_FALSE(std::ranges::all_of(OfParts(R"("cyl 1 2 sides 16 flat")").Data().Vertices, radial));

    // A bevel rounds off from one side's normal to the other's; each side stays flat.
    const auto bevelsAreRound = [](const MeshData& mesh) {
        for (std::size_t i = 0; i < mesh.OpaqueIndices.size(); i += 3) {
            const auto& [a, b, c] = std::array{mesh.Vertices[mesh.OpaqueIndices[i]].Position,
                                               mesh.Vertices[mesh.OpaqueIndices[i + 1]].Position,
                                               mesh.Vertices[mesh.OpaqueIndices[i + 2]].Position};
            const Vec3 face = glm::normalize(glm::cross(b - a, c - a));
            // Counts the axes the face leans along: one for a side, two for the strip along an
            // edge, three for a corner triangle. The loop below skips the last kind.
            const auto axes = std::ranges::count_if(std::array{face.x, face.y, face.z},
                                                    [](float part) { return std::abs(part) > 0.1F; });
            for (std::size_t corner = 0; corner < 3 && axes != 3; ++corner) {
                const Vec3 normal = mesh.Vertices[mesh.OpaqueIndices[i + corner]].Normal;
                // A normal close to an axis rounds to a unit vector, while a 45 degree one such as
                // (0.71, 0.71, 0) rounds to (1, 1, 0) and fails the length test. The rounded parts
                // are whole numbers, so the exact comparison with 1 is reliable.
                const Vec3 nearestAxis = glm::round(normal);
                if (glm::length(nearestAxis) != 1 || Degrees(normal, nearestAxis) > 3) {
                    return false;
                }
            }
        }
        return true;
    };
    EXPECT_TRUE(bevelsAreRound(OfParts(R"("box 10 10 10 bevel .2")").Data()));
    EXPECT_FALSE(bevelsAreRound(OfParts(R"("box 10 10 10 bevel .2 crease 30")").Data()));
    EXPECT_FALSE(bevelsAreRound(OfParts(R"("box 10 10 10 bevel .2 flat")").Data()));
}

TEST_F(ModelCook, DaylightDarkensTheFootOfWallsButNotTheGround) {
    Source("Thing", R"({"daylight": {"foot": 0.5, "crown": 1, "reach": 10},
                        "parts": ["box 2 20 2 on 0 0 0 #fff", "floor 6 6 at 0 0 0 #fff"]})");
    ASSERT_THAT(CookAll(), ElementsAre());
    const Mesh mesh = Cooked("Thing");
    for (const MeshVertex& vertex : mesh.Data().Vertices) {
        const bool wall = std::abs(vertex.Normal.y) < 0.1F;
        // The light climbs in a straight line from 0.5 at height 0 to 1 at height 10 and stays
        // there: 128 at the foot, 191 at height 5, 255 from 10 upwards. Both parts are white, so
        // the red channel holds the light alone.
        const int expected =
            wall ? static_cast<int>(std::lround(255 * (0.5F + 0.5F * std::min(vertex.Position.y / 10, 1.0F)))) : 255;
        EXPECT_EQ(vertex.Rgba[0], expected) << vertex.Position.y << (wall ? " wall" : " ground or roof");
    }
}

TEST_F(ModelCook, VariantsRecolourUsedFilesAndFollowTheirChanges) {
    Source("parts/Cube", R"({"abstract": true, "params": {"paint": "#f00"}, "parts": ["box 1 1 1 paint metal"]})");
    Source("Car", R"({"params": {"body": "#123456"}, "parts": ["use parts/Cube paint=body"],
                      "variants": {"Ghost": "body=#01020380"}})");
    ASSERT_THAT(CookAll(), ElementsAre());
    EXPECT_THAT(Cooked("Car").Data().Vertices[0].Rgba, ElementsAre(0x12, 0x34, 0x56, 255));
    EXPECT_EQ(Cooked("Car").Data().Vertices[0].Finish, SurfaceFinish::Metal);
    // The variant's alpha of 80 moves the whole cube to the translucent indices: 12 triangles of 3
    // corners.
    EXPECT_EQ(Cooked("Car-Ghost").Data().TranslucentIndices.size(), 36U);

    // Car is not written again, so its variant can only become 7 wide if the second cook follows
    // the "use" to the changed file.
    Source("parts/Cube", R"({"abstract": true, "parts": ["box 7 1 1 paint"]})");
    ASSERT_THAT(CookAll(), ElementsAre());
    EXPECT_FLOAT_EQ(Cooked("Car-Ghost").LocalBounds().Size.x, 7);
}

TEST_F(ModelCook, MirroredJointsAreOrdinaryFramesWithTheirOwnParts) {
    const Mesh figure = OfParts(R"(["joint Hips at 0 1 0", ["joint ArmL at -1 0 0 rot 0 0 30 mirror x"]],
                                   ["joint ArmR", "box .1 .1 .1"])");
    ASSERT_THAT(figure.BoneNames(), ElementsAre("Hips", "ArmL", "ArmR"));
    const MeshJoint& right = figure.Joints()[2];
    EXPECT_EQ(right.Parent, 0);
    EXPECT_LT(glm::distance(right.Position, Vec3(1, 0, 0)), 1e-5f);
    // A quaternion and its negation are the same rotation, hence the absolute value. Mirroring
    // across x turns 30 degrees about Z into -30.
    EXPECT_NEAR(std::abs(glm::dot(right.Rotation, Euler({0, 0, -30}))), 1, 1e-5f);
    EXPECT_EQ(figure.Data().Vertices[0].Joint, 2);
    // The box is centred on its joint, so the inverse bind must carry its centre to the joint's
    // origin.
    EXPECT_LT(glm::length(Vec3(right.InverseBind * Vec4(figure.LocalBounds().Center, 1))), 1e-5f);
}

TEST_F(ModelCook, FaultsNameTheFileAndTheLine) {
    const std::pair<std::string, std::string> cases[] = {
        {"ball 1", "unknown shape"},      {"box 1 1", "2 sizes"},      {"box 1 1 1 reed", "unknown name"},
        {"box 1 1 1 at 1", "is missing"}, {"box 1 1 1 #12", "colour"}, {"box 1/0 1 1", "not finite"},
        {"use Thing", "uses itself"},
    };
    for (const auto& [line, complaint] : cases) {
        Source("Thing", fmt::format(R"({{"parts": [["group", "{}"]]}})", line));
        // Exactly one fault is expected, even though the bad line sits inside a nested group.
        EXPECT_THAT(CookAll(), ElementsAre(AllOf(HasSubstr("Thing.model.json"), HasSubstr(complaint)))) << line;
    }
}

TEST_F(ModelCook, DamagedFilesAreRefused) {
    OfParts(R"("box 1 1 1")");
    std::string bytes = Bytes("Thing");
    EXPECT_THROW((void)ReadGlb(bytes.substr(0, bytes.size() / 2)), FormatException);
    // The replacement has the same length, so the file's sizes still agree and the refusal has to
    // come from the count itself.
    bytes.replace(bytes.find("\"count\":36"), 10, "\"count\":99");
    EXPECT_THROW((void)ReadGlb(bytes), FormatException);
}

} // namespace
} // namespace kestrel::cook
