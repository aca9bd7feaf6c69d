#include "mcp/line_reader.h"

namespace {

// A buffer this much larger than what it holds, after a long line, is given
// back so one big message does not keep its memory for the whole session.
constexpr std::size_t k_keep_capacity = 1 << 20;

std::string take_line(const std::string& buffer, std::size_t from, std::size_t to) {
    std::size_t end = to;
    if (end > from && buffer[end - 1] == '\r') --end;
    return buffer.substr(from, end - from);
}

}  // namespace

std::optional<std::string> LineReader::next() {
    for (;;) {
        const std::size_t lf = buffer_.find('\n', start_ + scanned_);
        if (lf != std::string::npos) {
            std::string line = take_line(buffer_, start_, lf);
            start_ = lf + 1;
            scanned_ = 0;
            return line;
        }
        scanned_ = buffer_.size() - start_;
        if (finished_) break;
        // Drop what was returned before reading more, so the buffer holds at
        // most one unfinished line and one chunk.
        buffer_.erase(0, start_);
        start_ = 0;
        if (buffer_.capacity() > k_keep_capacity && buffer_.size() < buffer_.capacity() / 4) buffer_.shrink_to_fit();
        const platform::ReadStatus status = source_(buffer_);
        if (status == platform::ReadStatus::error) {
            finished_ = true;
            buffer_.clear();  // a failed read ends input; a partial line is not a line
            start_ = scanned_ = 0;
            return std::nullopt;
        }
        if (status == platform::ReadStatus::eof) finished_ = true;
    }
    if (start_ >= buffer_.size()) return std::nullopt;
    std::string last = take_line(buffer_, start_, buffer_.size());
    start_ = buffer_.size();
    return last;
}
