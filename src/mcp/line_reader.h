#pragma once
// Splits a byte stream into lines of any length.
#include <functional>
#include <optional>
#include <string>

#include "platform/platform.h"

class LineReader {
public:
    // Appends the next chunk of input to its argument.
    using ChunkSource = std::function<platform::ReadStatus(std::string&)>;

    explicit LineReader(ChunkSource source) : source_(std::move(source)) {}

    // The next line without its line feed and one carriage return directly
    // before it. The last line may lack a line feed. Nothing at the end of
    // input or after a read error.
    std::optional<std::string> next();

private:
    ChunkSource source_;
    std::string buffer_;
    std::size_t start_ = 0;    // first byte not yet returned
    std::size_t scanned_ = 0;  // bytes from start_ known to hold no line feed
    bool finished_ = false;
};
