/*
 * Turns mono samples into a file behind a fixed 44-byte header, and later judges from that header
 * and the file's size whether such a file is complete. The writer puts the full data size in the
 * header before any data goes out, so a file cut short claims more bytes than it holds, and the
 * checker compares that claim with the real size. Both sides use the same byte helpers, which keep
 * the order little-endian on every machine.
 */
#include "mywords/voice/WavFile.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <vector>

namespace letterlanes::mywords::voice {

namespace {

constexpr size_t kHeaderBytes = 44;

void Put32(uint8_t* at, uint32_t v) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(v >> (8 * i));
}
void Put16(uint8_t* at, uint16_t v) {
    at[0] = static_cast<uint8_t>(v);
    at[1] = static_cast<uint8_t>(v >> 8);
}
uint32_t Get32(const uint8_t* at) {
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 | static_cast<uint32_t>(at[2]) << 16 |
           static_cast<uint32_t>(at[3]) << 24;
}
uint16_t Get16(const uint8_t* at) { return static_cast<uint16_t>(at[0] | at[1] << 8); }

std::array<uint8_t, kHeaderBytes> Header(int rate, uint32_t dataBytes) {
    std::array<uint8_t, kHeaderBytes> h{};
    std::memcpy(&h[0], "RIFF", 4);
    // The RIFF size leaves out the 8 bytes up to and including itself: 44 - 8 = 36, plus the data.
    // Ten samples make 20 data bytes, so 56 here.
    Put32(&h[4], 36 + dataBytes);
    std::memcpy(&h[8], "WAVEfmt ", 8);
    Put32(&h[16], 16);  // format chunk size
    Put16(&h[20], 1);   // PCM
    Put16(&h[22], 1);   // mono
    Put32(&h[24], static_cast<uint32_t>(rate));
    Put32(&h[28], static_cast<uint32_t>(rate) * 2);  // bytes a second
    Put16(&h[32], 2);                                // bytes a frame
    Put16(&h[34], 16);                               // bits a sample
    std::memcpy(&h[36], "data", 4);
    Put32(&h[40], dataBytes);
    return h;
}

}  // namespace

bool WriteWav(const std::filesystem::path& path, int rate, std::span<const int16_t> samples, std::string* error) {
    const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        if (error) *error = path.string() + ": cannot create (" + std::strerror(errno) + ")";
        return false;
    }
    const auto header = Header(rate, dataBytes);
    std::vector<uint8_t> data(dataBytes);
    // The cast keeps the two's complement bits: -2 becomes 0xFFFE and is stored as FE FF.
    for (size_t i = 0; i < samples.size(); ++i) Put16(&data[2 * i], static_cast<uint16_t>(samples[i]));
    bool ok = std::fwrite(header.data(), 1, header.size(), f) == header.size() &&
              std::fwrite(data.data(), 1, data.size(), f) == data.size();
    // Buffered bytes may reach the disk only here, so a full disk can first show now. The call
    // stands before "&& ok" so that flush and close run even after a failed write.
    ok = std::fflush(f) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    if (!ok && error) *error = path.string() + ": cannot write whole (" + std::strerror(errno) + ")";
    return ok;
}

bool IsWholeWav(const std::filesystem::path& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || size < kHeaderBytes) return false;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::array<uint8_t, kHeaderBytes> h{};
    const bool read = std::fread(h.data(), 1, h.size(), f) == h.size();
    std::fclose(f);
    if (!read) return false;
    const uint32_t dataBytes = Get32(&h[40]);
    // The size must match exactly, so extra bytes after the data are refused as well. A file of no
    // samples, 44 bytes long, passes.
    return std::memcmp(&h[0], "RIFF", 4) == 0 && std::memcmp(&h[8], "WAVEfmt ", 8) == 0 &&
           std::memcmp(&h[36], "data", 4) == 0 && Get16(&h[20]) == 1 && Get16(&h[22]) == 1 && Get16(&h[34]) == 16 &&
           Get32(&h[4]) == 36 + dataBytes && size == kHeaderBytes + dataBytes;
}

}  // namespace letterlanes::mywords::voice
