// The short form of a fuzz target, for the normal build: it feeds the target every seed of its corpus and a fixed
// number of mutations of each, the same ones at every run. A fault ends the program as it ends the fuzzer, and the
// input that caused it is left in the file `crash-input` of the current folder, from where the fuzz target reads it
// again.
//     fuzz_json_seeds tests/fuzz/corpus/json --mutations 2000
#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

/// The input being tried, for the signal handler.
const std::string* g_current = nullptr;

void KeepCurrentInput(int signal) {
    if (g_current) {
        const int file = open("crash-input", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (file >= 0) {
            [[maybe_unused]] const ssize_t written = write(file, g_current->data(), g_current->size());
            close(file);
        }
        constexpr std::string_view note = "the input is kept in crash-input\n";
        [[maybe_unused]] const ssize_t shown = write(STDERR_FILENO, note.data(), note.size());
    }
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

/// Pieces that the readers give meaning to: the edges of numbers, of dates and of JSON.
constexpr std::string_view Tokens[] = {
    "null",
    "true",
    "false",
    "0",
    "-1",
    "2147483647",
    "2147483648",
    "-2147483649",
    "1e308",
    "1e309",
    "-0",
    "0.5",
    "9223372036854775807",
    "18446744073709551616",
    "\"\"",
    "\"\\u0000\"",
    "\"\\ud800\"",
    "[]",
    "{}",
    "[",
    "]",
    "{",
    "}",
    ",",
    ":",
    "\"",
    "\\",
    "\xff",
    "\xc3",
    "0001-01-01T00:00:00Z",
    "9999-12-31T23:59:59.9999999Z",
    "Fri, 31 Dec 9999 23:59:59 GMT",
    "#",
    "../",
    "extends",
};

class Mutator {
public:
    explicit Mutator(const std::vector<std::string>& seeds) : _seeds(seeds) {}

    std::string Mutate(std::string text) {
        for (int steps = Below(4) + 1; steps > 0; --steps) {
            const std::size_t at = text.empty() ? 0 : Below(text.size() + 1);
            const std::size_t length = text.empty() ? 0 : Below(std::min<std::size_t>(16, text.size() - at) + 1);
            switch (Below(6)) {
            case 0:
                text.erase(at, length);
                break;
            case 1:
                text.insert(at, 1, static_cast<char>(Below(256)));
                break;
            case 2:
                if (at < text.size()) {
                    text[at] = static_cast<char>(text[at] ^ (1 << Below(8)));
                }
                break;
            case 3:
                text.replace(at, Below(2) ? length : 0, Tokens[Below(std::size(Tokens))]);
                break;
            case 4:
                text.insert(at, text.substr(at, length));
                break;
            default: {
                const std::string& other = _seeds[Below(_seeds.size())];
                const std::size_t from = other.empty() ? 0 : Below(other.size());
                text.replace(at, length, other.substr(from, Below(64)));
            }
            }
        }
        return text;
    }

private:
    std::size_t Below(std::size_t bound) { return std::uniform_int_distribution<std::size_t>(0, bound - 1)(_random); }

    const std::vector<std::string>& _seeds;
    std::mt19937_64 _random{20261230};
};

void Try(const std::string& input) {
    g_current = &input;
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
    g_current = nullptr;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::filesystem::path> folders;
    long mutations = 1000;
    for (int index = 1; index < argc; ++index) {
        const std::string_view argument = argv[index];
        if (argument == "--mutations" && index + 1 < argc) {
            mutations = std::strtol(argv[++index], nullptr, 10);
        } else {
            folders.emplace_back(argument);
        }
    }
    std::vector<std::filesystem::path> files;
    for (const std::filesystem::path& folder : folders) {
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            files.push_back(entry.path());
        }
    }
    std::ranges::sort(files);
    if (files.empty()) {
        std::fprintf(stderr, "Usage: %s CORPUS... [--mutations N]: no seeds found\n", argv[0]);
        return 2;
    }
    std::vector<std::string> seeds;
    for (const std::filesystem::path& file : files) {
        std::ostringstream bytes;
        bytes << std::ifstream(file, std::ios::binary).rdbuf();
        seeds.push_back(std::move(bytes).str());
    }
    for (const int signal : {SIGABRT, SIGSEGV, SIGFPE, SIGILL, SIGBUS}) {
        std::signal(signal, KeepCurrentInput);
    }

    Mutator mutator(seeds);
    long tried = 0;
    for (const std::string& seed : seeds) {
        Try(seed);
        std::string mutant = seed;
        for (long count = 0; count < mutations; ++count, ++tried) {
            // Mostly a walk away from the seed, now and then a fresh start from it.
            mutant = mutator.Mutate(count % 8 == 0 ? seed : std::move(mutant));
            Try(mutant);
        }
    }
    std::printf("%zu seeds and %ld mutations without a fault\n", seeds.size(), tried);
    return 0;
}
