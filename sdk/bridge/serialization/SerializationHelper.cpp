/*
 * Builds the JSON form of a bridge object from its id and native class name; a missing class name
 * becomes null, so both keys are present.
 */
#include "sdk/bridge/serialization/SerializationHelper.h"

namespace vantor::bridge::serialization_detail {

JsonValue BridgeObjectForm(const IBridgeObject& object) {
    JsonObject form;
    form.AppendUnchecked("id", JsonValue(object.GetObjectId()));
    std::optional<std::string> nativeClass = object.GetNativeClassName();
    form.AppendUnchecked("class", nativeClass ? JsonValue(std::move(*nativeClass)) : JsonValue());
    return JsonValue(std::move(form));
}

}  // namespace vantor::bridge::serialization_detail
