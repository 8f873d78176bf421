/*
 * Turns a Replay into a self-checking file and back. Encode writes the magic, format, fields and
 * frames, then a checksum over all of it; Decode undoes this in the same order and refuses bytes
 * at the first test they fail. Save and Load add the file handling around these two and put the
 * file's name into their errors.
 */
#include "replay/ReplayFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

#include "buildinfo/BuildInfo.h"
#include "replay/ReplayBytes.h"
#include "replay/ReplayFrames.h"

namespace twintilt {

namespace {

// Size of the closing U64 that Encode appends.
constexpr std::size_t kChecksumSize = 8;

std::string_view View(const std::vector<std::uint8_t>& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace

// The order and width of the fields are the format: a change here needs the same change in Decode
// and a new kFormat.
std::vector<std::uint8_t> Replay::Encode() const {
    std::vector<std::uint8_t> bytes(kMagic.begin(), kMagic.end());
    ByteWriter out(bytes);
    out.U32(kFormat);
    out.Text(gameVersion);
    out.U64(dataFingerprint);
    out.U64(seed);
    out.U8(offline ? 1 : 0);
    out.U32(static_cast<std::uint32_t>(settings.size()));
    for (const Setting& setting : settings) {
        out.Text(setting.key);
        out.U8(setting.value ? 1 : 0);
        // Written even when the key was not stored, so each setting has the same layout; the flag
        // before it tells a stored 0 from no value.
        out.I32(setting.value.value_or(0));
    }
    out.I64(score);
    out.U32(frameCount);
    out.U64(frames.size());
    out.Raw(frames);
    // The hash is computed before U64 appends it, so it covers everything from the magic on but
    // not itself.
    out.U64(Fnv1a(View(bytes)));
    return bytes;
}

std::optional<Replay> Replay::Decode(std::string_view bytes, std::string& error) {
    if (bytes.substr(0, kMagic.size()) != kMagic) {
        error = "not a twintilt replay";
        return std::nullopt;
    }
    // With the 16-byte magic this asks for at least 28 bytes, so taking the checksum size off the
    // length below cannot wrap.
    if (bytes.size() < kMagic.size() + 4 + kChecksumSize) {
        error = "damaged replay (it ends early)";
        return std::nullopt;
    }
    ByteReader in(bytes.substr(kMagic.size()));
    const std::uint32_t format = in.U32();
    // Handled before the checksum test, so the version text is unverified here and may run past
    // the end; in.Failed() picks the fallback wording.
    if (format == kWholeRunFormat) {
        const std::string recordedBy = in.Text();
        error =
            "replay format 1 holds a whole run from the program's start, which this version no longer "
            "re-runs (it re-runs one session per replay, format " +
            std::to_string(kFormat) + "); the file is left as it is, for twintilt " +
            (in.Failed() ? std::string("of its time") : recordedBy) + " to re-run";
        return std::nullopt;
    }
    if (format != kFormat) {
        error = "replay format " + std::to_string(format) + " is not the one this version reads (" +
                std::to_string(kFormat) + ")";
        return std::nullopt;
    }
    const std::string_view content = bytes.substr(0, bytes.size() - kChecksumSize);
    ByteReader checksum(bytes.substr(content.size()));
    if (checksum.U64() != Fnv1a(content)) {
        error = "damaged replay (its checksum does not match)";
        return std::nullopt;
    }

    Replay replay;
    replay.gameVersion = in.Text();
    replay.dataFingerprint = in.U64();
    replay.seed = in.U64();
    replay.offline = in.U8() != 0;
    const std::uint32_t settings = in.U32();
    // Stopping on failure keeps a wrong count from looping up to four billion times over zeros.
    for (std::uint32_t i = 0; i < settings && !in.Failed(); ++i) {
        Setting setting;
        setting.key = in.Text();
        const bool stored = in.U8() != 0;
        const std::int32_t value = in.I32();
        if (stored) setting.value = value;
        replay.settings.push_back(std::move(setting));
    }
    replay.score = in.I64();
    replay.frameCount = in.U32();
    const std::uint64_t frameBytes = in.U64();
    // A length beyond the bytes left yields an empty view and marks the reader failed, which the
    // test below catches.
    const std::string_view frames = in.Take(static_cast<std::size_t>(frameBytes));
    replay.frames.assign(frames.begin(), frames.end());
    // The reader also spans the checksum, so it must stop exactly where the checksum begins. In a
    // file of 100 bytes the content is 92, and after the 16-byte magic the position has to be 76.
    if (in.Failed() || kMagic.size() + in.Position() != content.size()) {
        error = "damaged replay (its parts do not add up)";
        return std::nullopt;
    }
    ReplayFrameReader reader(frames);
    ReplayFrame frame;
    // Decodes each frame once and discards it, so damage inside the frames is found at load and
    // not midway through a re-run.
    while (reader.Next(frame, error)) {
    }
    // Next returns false both at the end and on damage; only the error text tells them apart.
    if (!error.empty()) {
        error = "damaged replay (" + error + ")";
        return std::nullopt;
    }
    if (reader.Read() != replay.frameCount) {
        error = "damaged replay (" + std::to_string(reader.Read()) + " frames where " +
                std::to_string(replay.frameCount) + " were recorded)";
        return std::nullopt;
    }
    return replay;
}

bool Replay::Save(const std::filesystem::path& file, std::string& error) const {
    const std::vector<std::uint8_t> bytes = Encode();
    std::filesystem::path partial = file;
    partial += ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes the buffer, so a late write failure, such as a full disk, shows in the
        // test that follows.
        out.close();
        if (!out) {
            error = partial.string() + ": cannot be written";
            std::error_code ignored;
            std::filesystem::remove(partial, ignored);
            return false;
        }
    }
    std::error_code failure;
    std::filesystem::rename(partial, file, failure);
    if (failure) {
        error = file.string() + ": cannot be written: " + failure.message();
        // The message is already built, so failure can be reused here; the result of this removal
        // is ignored.
        std::filesystem::remove(partial, failure);
        return false;
    }
    return true;
}

std::optional<Replay> Replay::Load(const std::filesystem::path& file, std::string& error) {
    std::error_code failure;
    // Tested first because on some platforms opening a folder as a stream succeeds.
    if (std::filesystem::is_directory(file, failure)) {
        error = file.string() + ": is a folder, not a replay";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot be read: " + std::strerror(errno);
        return std::nullopt;
    }
    // The magic first, so an endless or huge foreign file is refused before it is held whole.
    std::string bytes(kMagic.size(), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    // A file that is too short or starts differently skips the loop, and Decode refuses it by its
    // magic.
    if (bytes == kMagic) {
        char chunk[1 << 16];
        // The last chunk is usually short, which fails the read but leaves gcount above 0. With
        // 70000 bytes left the loop appends 65536, then 4464, and ends when gcount is 0.
        while (in.read(chunk, sizeof chunk) || in.gcount() > 0)
            bytes.append(chunk, static_cast<std::size_t>(in.gcount()));
    }
    // istream::read turns a failing read into badbit; reading through the buffer directly throws.
    if (in.bad()) {
        error = file.string() + ": cannot be read";
        return std::nullopt;
    }
    std::optional<Replay> replay = Decode(bytes, error);
    if (!replay) error = file.string() + ": " + error;
    return replay;
}

std::string Replay::ThisBuild() {
    // The suffix is part of the string, so a development build and a release of the same version
    // compare as different.
    return std::string(build::kVersion) + (build::kDevelopmentBuild ? "+development" : "");
}

std::filesystem::path Replay::Identity(const std::filesystem::path& file) {
    std::error_code failure;
    // Resolves links and dots as far as the path exists, so different spellings of one file give
    // one name, even for a file not yet written.
    std::filesystem::path canonical = std::filesystem::weakly_canonical(file, failure);
    if (!failure) return canonical;
    // Fallback when resolving fails: made absolute and tidied as text only, with links left
    // unresolved.
    return std::filesystem::absolute(file, failure).lexically_normal();
}

}  // namespace twintilt
