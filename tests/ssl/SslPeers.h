// tests/ssl/SslPeers.h
// Running the known-answer peers (openssl, python3, tirel-ssl) and scratch files for the SSL tests.
#pragma once

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace ssltest {

using Bytes = std::vector<uint8_t>;

// Each byte becomes two lowercase digits, high half first, so 0x0a 0xff gives "0aff". No bytes
// give "-", which keeps an empty result visible in a comparison.
inline std::string Hex(const uint8_t* bytes, size_t length)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (size_t i = 0; i < length; ++i) {
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 15];
    }
    return text.empty() ? "-" : text;
}

inline std::string Hex(const Bytes& bytes)
{
    return Hex(bytes.data(), bytes.size());
}

// Undoes Hex: "0aff" gives 0x0a 0xff, and "-" gives no bytes because the loop needs a full pair.
// An odd last digit is dropped, and a pair that does not start with a hex digit makes std::stoi
// throw.
inline Bytes FromHex(const std::string& text)
{
    Bytes bytes;
    for (size_t i = 0; i + 1 < text.size(); i += 2)
        bytes.push_back(static_cast<uint8_t>(std::stoi(text.substr(i, 2), nullptr, 16)));
    return bytes;
}

// A private folder for one test, removed with the object.
class ScratchFolder {
public:
    ScratchFolder()
    {
        // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/tirel-ssl-test-XXXXXX";
        const char* made = mkdtemp(pattern);
        m_path = made ? made : "/tmp";
    }
    ~ScratchFolder()
    {
        const std::string command = "rm -rf '" + m_path + "'";
        if (std::system(command.c_str()) != 0) {}
    }
    std::string Write(const std::string& name, const Bytes& bytes) const
    {
        const std::string path = m_path + "/" + name;
        // The stream closes on return, so the bytes are in the file before another program is
        // given the path.
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    std::string Path(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

// A file that cannot be opened reads as no bytes, which lets callers poll for a file that another
// process has yet to write.
inline Bytes ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs a program with its arguments (no shell), stdout captured, stdin from a file when given.
// The exit status goes to *status.
inline std::string Run(const std::vector<std::string>& argv, int* status = nullptr, const std::string& input = "")
{
    int pipes[2];
    if (pipe(pipes) != 0)
        return {};
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipes[1], 1);
        close(pipes[0]);
        close(pipes[1]);
        if (!input.empty())
            if (std::freopen(input.c_str(), "rb", stdin) == nullptr)
                _exit(126);
        if (std::freopen("/dev/null", "w", stderr) == nullptr)
            _exit(126);
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        // execv does not search PATH, so argv[0] has to be the path of the program.
        execv(args[0], args.data());
        // _exit leaves out the exit handlers and stdio buffers that fork copied from the test
        // program.
        _exit(127);
    }
    // The parent's write end has to go first, or the read loop would never see the end of the
    // output.
    close(pipes[1]);
    std::string output;
    char buffer[4096];
    ssize_t n;
    // The pipe is drained before waitpid, because a child with more output than the pipe holds
    // would block while the parent waited for it.
    while ((n = read(pipes[0], buffer, sizeof buffer)) > 0)
        output.append(buffer, static_cast<size_t>(n));
    close(pipes[0]);
    int wstatus = 0;
    waitpid(child, &wstatus, 0);
    // A child ended by a signal has no exit status and is reported as -1. When pipe() fails,
    // *status keeps the caller's value.
    if (status)
        *status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    return output;
}

// The exit status is dropped here, so a failed command shows only in its output or in the files it
// did not make.
inline std::string Openssl(std::vector<std::string> args, const std::string& input = "")
{
    args.insert(args.begin(), TIREL_OPENSSL);
    return Run(args, nullptr, input);
}

inline std::string Python(std::vector<std::string> args)
{
    args.insert(args.begin(), {TIREL_PYTHON3, std::string(TIREL_TEST_DATA) + "/ssl_reference.py"});
    return Run(args);
}

inline std::string Tool(std::vector<std::string> args, int* status = nullptr)
{
    args.insert(args.begin(), TIREL_SSL_TOOL);
    return Run(args, status);
}

// Hex of openssl's raw output, which it writes to a file given with -out.
inline std::string OpensslBytes(std::vector<std::string> args, const ScratchFolder& folder,
                                const std::string& input = "")
{
    const std::string out = folder.Path("openssl.out");
    // Output left by an earlier call is removed, so a command that writes nothing gives "-" and
    // not the old bytes.
    std::remove(out.c_str());
    // Right behind the command, before any file operand.
    args.insert(args.begin() + 1, {"-out", out});
    Openssl(args, input);
    return Hex(ReadAll(out));
}

inline Bytes Pattern(size_t length, uint8_t seed)
{
    Bytes bytes(length);
    // Equal length and seed give equal bytes on every run, since unsigned arithmetic wraps the
    // same way everywhere. With seed 0 the state starts at 1, steps to 1103527590, and its bits 16
    // to 23 give 0xc6 as the first byte.
    uint32_t state = seed * 2654435761u + 1;
    for (uint8_t& b : bytes) {
        state = state * 1103515245u + 12345u;
        b = static_cast<uint8_t>(state >> 16);
    }
    return bytes;
}

}  // namespace ssltest
