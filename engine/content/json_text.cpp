#include "engine/content/json_text.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unordered_set>
#include <vector>

#include "engine/content/content_error.h"

namespace engine {
namespace {

// Builds the document from the parser's events (nlohmann's SAX interface). Tracking the open containers
// gives every error its place. A small object's keys are checked for a duplicate by looking through them;
// a large one's go into a hashed set, which keeps the check linear.
class DocumentBuilder {
public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    explicit DocumentBuilder(std::string_view text) : text_(text) {}

    Json Result() { return std::move(root_); }

    bool null() { return Put(nullptr); }
    bool boolean(bool v) { return Put(v); }
    bool number_integer(number_integer_t v) { return Put(v); }
    bool number_unsigned(number_unsigned_t v) { return Put(v); }
    bool number_float(number_float_t v, const string_t&) { return Put(v); }
    bool string(string_t& v) { return Put(std::move(v)); }
    bool binary(binary_t& v) { return Put(Json::binary(std::move(v))); }
    bool start_object(std::size_t) { return Open(Json::object()); }
    bool start_array(std::size_t) { return Open(Json::array()); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }

    bool key(string_t& k) {
        Frame& frame = open_.back();
        frame.key = k;
        const auto& members = Members(*frame.container);
        bool repeated = false;
        if (members.size() < kKeysLookedThrough) {
            repeated = std::any_of(members.begin(), members.end(), [&](const auto& m) { return m.first == k; });
        } else {
            if (frame.keys.empty())
                for (const auto& m : members) frame.keys.insert(m.first);
            repeated = !frame.keys.insert(k).second;
        }
        if (repeated) throw JsonTextError(Pointer() + ": the key \"" + k + "\" is given twice");
        return true;
    }

    template <class Exception>
    bool parse_error(std::size_t position, const std::string& token, const Exception& e) {
        if (e.id == 406)  // nlohmann's out_of_range "number overflow"
            throw JsonTextError(Pointer() + ": number out of range: " + token + " (" + Place(position) + ")");
        // nlohmann's text is "[json.exception.parse_error.N] parse error at ...: <why>"; keep the why.
        std::string why = e.what();
        if (const size_t colon = why.find(": "); colon != std::string::npos) why = why.substr(colon + 2);
        throw JsonTextError("malformed JSON " + Place(position) + ": " + why);
    }

private:
    static constexpr size_t kKeysLookedThrough = 16;

    struct Frame {
        Json* container;
        std::string key;                      // objects: the key of the value being read
        std::unordered_set<std::string> keys;  // large objects: every key so far
    };

    static Json::object_t::Container& Members(Json& object) {
        return static_cast<Json::object_t::Container&>(object.get_ref<Json::object_t&>());
    }

    Json* Put(Json value) {
        if (open_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        Json& container = *open_.back().container;
        if (container.is_array()) {
            container.push_back(std::move(value));
            return &container.back();
        }
        // The key is known to be new: append without the ordered map's linear search.
        auto& members = Members(container);
        members.emplace_back(open_.back().key, std::move(value));
        return &members.back().second;
    }
    bool Open(Json container) {
        Json* placed = Put(std::move(container));
        open_.push_back({placed, {}, {}});
        return true;
    }
    bool Close() {
        open_.pop_back();
        return true;
    }

    // The JSON pointer of the value being read.
    std::string Pointer() const {
        std::string out;
        for (const Frame& f : open_) {
            out += '/';
            if (f.container->is_array()) {
                // An open container is already in its parent; the innermost array's next element is not.
                const size_t size = f.container->size();
                out += std::to_string(&f == &open_.back() ? size : size - 1);
                continue;
            }
            for (char c : f.key) out += c == '~' ? "~0" : c == '/' ? "~1" : std::string(1, c);
        }
        return out;
    }

    // "at line L, column C" for a parser position, which counts from 1 and points just past the character.
    std::string Place(std::size_t position) const {
        const size_t end = std::min<size_t>(position > 0 ? position - 1 : 0, text_.size());
        size_t line = 1, column = 1;
        for (size_t i = 0; i < end; ++i) {
            if (text_[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        return "at line " + std::to_string(line) + ", column " + std::to_string(column);
    }

    std::string_view text_;
    Json root_;
    std::vector<Frame> open_;
};

}  // namespace

Json ParseJson(std::string_view text) {
    DocumentBuilder builder(text);
    Json::sax_parse(text.begin(), text.end(), &builder);
    return builder.Result();
}

Json ParseJsonText(std::string_view text, const std::string& origin) {
    try {
        return ParseJson(text);
    } catch (const JsonTextError& e) {
        throw ContentError(origin + ": " + e.what());
    }
}

std::string ReadTextFile(const std::string& file, const std::string& origin, std::uintmax_t limit) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (!error && size > limit)
        throw ContentError(origin + ": is " + std::to_string(size) + " bytes, more than the limit of " +
                           std::to_string(limit));
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ContentError(origin + ": cannot be read");
    // Read in one go at the size the file has; whatever it holds past that (it grew meanwhile) follows.
    std::string text(error ? 0 : static_cast<size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    if (in) {
        std::ostringstream rest;
        rest << in.rdbuf();
        text += rest.str();
    }
    if (in.bad()) throw ContentError(origin + ": cannot be read");
    return text;
}

}  // namespace engine
