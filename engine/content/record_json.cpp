/*
 * Writes records as JSON objects and reads them back by walking their field lists. Both directions
 * hand the fields a context: the saving one refuses references, and the loading one refuses them
 * too and turns a failure into a RecordError that names the record and the place in it.
 */
#include "engine/content/record_json.h"

#include "engine/content/json_text.h"

namespace engine {
namespace {

class RecordSave final : public SaveContext {
public:
    Json ReferenceTo(const Object& target) override {
        throw std::logic_error("stored records hold no references, found one to a " + target.TypeName());
    }
};

class RecordLoad final : public LoadContext {
public:
    explicit RecordLoad(std::string recordName) : recordName_(std::move(recordName)) {}
    [[noreturn]] void Fail(const std::string& message) override {
        std::string pointer;
        // Places "items" and "2" give "/items/2"; with no places, the message leaves out its "at"
        // part.
        for (const auto& p : places()) pointer += "/" + p;
        throw RecordError("cannot read " + recordName_ + (pointer.empty() ? "" : " at " + pointer) + ": " +
                          message);
    }
    Object* ResolveReference(const Json& value, const std::type_info&) override {
        Fail("stored records hold no references, found " + value.dump());
    }

private:
    std::string recordName_;
};

}  // namespace

Json RecordFieldsToJson(const std::vector<std::unique_ptr<FieldInfo>>& fields, const void* record) {
    RecordSave ctx;
    Json out = Json::object();
    for (const auto& f : fields) out[f->name()] = f->Write(record, ctx);
    return out;
}

void RecordFieldsFromJson(const std::vector<std::unique_ptr<FieldInfo>>& fields, void* record,
                          std::string_view text, const std::type_info& type) {
    // The simple name reads better in a message than "ns::(anonymous namespace)::Record".
    std::string name = TypeRegistry::NameOf(type);
    // "game::PlayerModel" becomes "PlayerModel"; a name without "::" stays whole.
    if (const size_t colons = name.rfind("::"); colons != std::string::npos) name = name.substr(colons + 2);
    RecordLoad ctx(std::move(name));
    Json value;
    try {
        value = ParseJson(text);
    } catch (const JsonTextError& e) {
        // Fail does not return, so the lines below run just for text that parsed.
        ctx.Fail(e.what());
    }
    if (!value.is_object()) ctx.Fail("expected a JSON object, got " + std::string(value.type_name()));
    ReadFields({&fields}, {record}, value, ctx);
}

}  // namespace engine
