/*
 * Builds the exception that a failed bridge reply describes, returning it rather than throwing,
 * and words the error for JSON that cannot be converted.
 */
#include "sdk/bridge/serialization/JsonHelper.h"

namespace vantor::bridge {

std::shared_ptr<BridgeException> JsonHelper::ExceptionFromEnvelope(const JsonValue& member) {
    if (member.IsObject()) {
        const JsonObject& dict = member.AsObject();
        const JsonValue* msg = dict.Find(EXCEPTION_MSG_KEY);
        const JsonValue* cls = dict.Find(EXCEPTION_CLASS_KEY);
        // Both keys must be present: {"msg": "x"} alone gets the generic exception below.
        if (msg && cls) {
            // A non-string class becomes an empty name, while a non-string msg keeps its text
            // form.
            std::string nativeClass = cls->IsString() ? cls->AsString() : std::string();
            std::string message = msg->IsString() ? msg->AsString() : msg->Text();
            return BridgeFactory::CreateException(nativeClass, message);
        }
    }
    return std::make_shared<VantorException>("Failed to deserialize exception over bridge");
}

void JsonHelper::FailDeserialize(const std::string& json, const std::exception& cause) {
    // The whole input goes into the message, whatever its length.
    throw std::runtime_error("Failed to deserialize json: " + json + " : " + cause.what());
}

}  // namespace vantor::bridge
