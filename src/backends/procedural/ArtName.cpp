/*
 * Reads keywords, labels, numbers and a hash out of content names, with no state between calls.
 * Has and the filler test in Label compare through Lower, so case does not matter there, whereas
 * Hash works on the bytes as given.
 */
#include "backends/procedural/ArtName.h"

#include <cctype>

namespace twintilt {

namespace {

// The cast is needed because the cctype functions are undefined for negative values, which a plain
// char outside ASCII can have.
char LowerChar(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }
bool IsUpper(char c) { return std::isupper(static_cast<unsigned char>(c)) != 0; }
bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }
bool IsAlnum(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

}  // namespace

std::string ArtName::Lower(std::string_view name) {
    std::string out(name);
    for (char& c : out) c = LowerChar(c);
    return out;
}

bool ArtName::Has(std::string_view name, std::string_view word) {
    return Lower(name).find(Lower(word)) != std::string::npos;
}

std::uint32_t ArtName::Hash(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    for (const char c : name) {
        hash ^= static_cast<unsigned char>(c);
        // Unsigned arithmetic wraps modulo 2^32, which keeps the result the same everywhere.
        hash *= 16777619u;
    }
    return hash;
}

std::string ArtName::Label(std::string_view name, std::initializer_list<std::string_view> fillers) {
    // Split into words at separators, lower-to-upper case changes and letter-digit changes.
    std::string words;
    std::string word;
    auto isFiller = [&](const std::string& candidate) {
        const std::string low = Lower(candidate);
        for (const std::string_view filler : fillers) {
            if (low == Lower(filler)) return true;
        }
        return false;
    };
    // Ends the current word, adding it in capitals unless it is a filler. An empty word is
    // ignored, so "a__b" gives a single space.
    auto flush = [&] {
        if (word.empty()) return;
        if (!isFiller(word)) {
            if (!words.empty()) words += ' ';
            for (const char c : word) words += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        word.clear();
    };
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (!IsAlnum(c)) {
            flush();
            continue;
        }
        if (!word.empty()) {
            const char previous = word.back();
            // Only a step up to a capital splits: "level12Boss" gives "LEVEL 12 BOSS", but
            // "HUDPanel" stays "HUDPANEL".
            const bool caseStep = IsUpper(c) && !IsUpper(previous);
            const bool digitStep = IsDigit(c) != IsDigit(previous);
            if (caseStep || digitStep) flush();
        }
        word += c;
    }
    // The last word has no separator after it to end it.
    flush();
    return words;
}

int ArtName::TrailingNumber(std::string_view name, int fallback) {
    std::size_t start = name.size();
    while (start > 0 && IsDigit(name[start - 1])) --start;
    // At most six digits are read, so the value stays within 999999 and fits an int; "idle1234567"
    // gives the fallback, "idle007" gives 7.
    if (start == name.size() || name.size() - start > 6) return fallback;
    int value = 0;
    for (std::size_t i = start; i < name.size(); ++i) value = value * 10 + (name[i] - '0');
    return value;
}

}  // namespace twintilt
