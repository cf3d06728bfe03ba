#include "engine/content/json_text.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/content/content_error.h"

namespace engine {

std::string DescribeParseError(const Json::parse_error& e, std::string_view text) {
    // The byte offset counts from 1 and points just past the offending character.
    const size_t end = std::min<size_t>(e.byte > 0 ? e.byte - 1 : 0, text.size());
    size_t line = 1, column = 1;
    for (size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    // nlohmann's text is "[json.exception.parse_error.N] parse error at ...: <why>"; keep the why.
    std::string why = e.what();
    if (const size_t colon = why.find(": "); colon != std::string::npos) why = why.substr(colon + 2);
    return "at line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + why;
}

namespace {

// Refuses a key given twice in one object, which the parser would otherwise resolve silently.
class DuplicateKeyCheck {
public:
    explicit DuplicateKeyCheck(const std::string& origin) : origin_(origin) {}

    bool operator()(int, Json::parse_event_t event, Json& parsed) {
        using Event = Json::parse_event_t;
        const bool elementStarts =
            event == Event::object_start || event == Event::array_start || event == Event::value;
        if (elementStarts && !frames_.empty() && frames_.back().array) ++frames_.back().index;
        switch (event) {
            case Event::object_start:
                frames_.emplace_back(false);
                break;
            case Event::array_start:
                frames_.emplace_back(true);
                break;
            case Event::object_end:
            case Event::array_end:
                frames_.pop_back();
                break;
            case Event::key: {
                Frame& frame = frames_.back();
                frame.key = parsed.get<std::string>();
                // Objects hold a handful of keys: a linear search beats a set.
                const bool twice =
                    std::find(frame.keys.begin(), frame.keys.end(), frame.key) != frame.keys.end();
                frame.keys.push_back(frame.key);
                if (twice)
                    throw ContentError(origin_ + ": " + Pointer() + ": the key \"" + frame.key +
                                       "\" is given twice");
                break;
            }
            case Event::value:
                break;
        }
        return true;
    }

private:
    struct Frame {
        explicit Frame(bool isArray) : array(isArray) {}
        bool array;
        long index = -1;
        std::string key;
        std::vector<std::string> keys;
    };

    std::string Pointer() const {
        std::string out;
        for (const Frame& f : frames_) {
            out += '/';
            if (f.array) {
                out += std::to_string(f.index);
                continue;
            }
            for (char c : f.key) out += c == '~' ? "~0" : c == '/' ? "~1" : std::string(1, c);
        }
        return out;
    }

    const std::string& origin_;
    std::vector<Frame> frames_;
};

}  // namespace

Json ParseJsonText(std::string_view text, const std::string& origin) {
    try {
        return Json::parse(text.begin(), text.end(), DuplicateKeyCheck(origin));
    } catch (const Json::parse_error& e) {
        throw ContentError(origin + ": malformed JSON " + DescribeParseError(e, text));
    }
}

std::string ReadTextFile(const std::string& file, const std::string& origin) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ContentError(origin + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) throw ContentError(origin + ": cannot be read");
    return text.str();
}

}  // namespace engine
