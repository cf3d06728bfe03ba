#pragma once
// Plain records (types with a Reflect list) as compact JSON of their fields in declaration order:
//   RecordToJson(PlayerModel{})            -> {"skinName":"PlayerSkinA"}
//   RecordFromJson<PlayerModel>(text)      -> the record, or throws RecordError
// Fields missing from the text keep the values the record's construction gives.
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/reflect.h"

namespace engine {

// Text that cannot be read as the record; the message says where and why.
class RecordError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The JSON values of a record's fields. Stored records hold plain values only, no references.
Json RecordFieldsToJson(const std::vector<std::unique_ptr<FieldInfo>>& fields, const void* record);
// Reads `text` into `record` (of type `type`); throws RecordError naming the type.
void RecordFieldsFromJson(const std::vector<std::unique_ptr<FieldInfo>>& fields, void* record,
                          std::string_view text, const std::type_info& type);

template <Reflected T>
std::string RecordToJson(const T& record) {
    return RecordFieldsToJson(FieldsOf<T>(), &record).dump(-1, ' ', false, Json::error_handler_t::replace);
}

template <Reflected T>
T RecordFromJson(std::string_view text) {
    T record{};
    RecordFieldsFromJson(FieldsOf<T>(), &record, text, typeid(T));
    return record;
}

}  // namespace engine
