/*
 * Declares the exception classes by expanding per-area lists of name and base pairs. Each area's
 * macro adds the managed and native prefixes, and the shared class body then supplies the
 * constructors, the names and a typed Throw(). Exceptions.cpp expands the same lists into registry
 * entries, so a list line yields both the class and its registration. The C++ bases decide which
 * handlers catch an exception: a handler for a base also catches whatever derives from it.
 */
#pragma once
// The SDK's exception taxonomy: one class per native exception class, each registered in the type
// registry under its native class name so that the name arriving over the bridge selects the class.
// The lists below are the single place that names each class, its base and its area.
#include <string>

#include "sdk/bridge/exceptions/BridgeException.h"

// X(Name, Base) per area; a base always comes before the classes derived from it.
#define VANTOR_ROOT_EXCEPTIONS(X)                     \
    X(AccessDeniedException, VantorException)         \
    X(AccessBannedException, AccessDeniedException)   \
    X(BadCredentialsException, AccessDeniedException) \
    X(AgeRatingException, VantorException)            \
    X(AppNotFoundException, VantorException)          \
    X(IllegalCommandStateException, VantorException)  \
    X(InvalidArgumentException, VantorException)      \
    X(ReservedNamespaceException, VantorException)

// A list even for a single class, so that the area goes through the same declaration and
// registration steps as the others.
#define VANTOR_APPEVENT_EXCEPTIONS(X) X(AppEventCircularReferenceException, VantorException)

// Catching TakeoverException covers this whole area. The webview errors form a second level:
// TakeoverWebviewApiFailedException is caught as TakeoverWebviewException, as TakeoverException or
// as VantorException.
#define VANTOR_TAKEOVER_EXCEPTIONS(X)                                        \
    X(TakeoverException, VantorException)                                    \
    X(TakeoverConfigException, TakeoverException)                            \
    X(TakeoverCustomViewLoadException, TakeoverException)                    \
    X(TakeoverFeatureNotSupportedException, TakeoverException)               \
    X(TakeoverOpenInExternalBrowserException, TakeoverException)             \
    X(TakeoverShowNotCalledException, TakeoverException)                     \
    X(TakeoverWebviewException, TakeoverException)                           \
    X(TakeoverWebviewApiFailedException, TakeoverWebviewException)           \
    X(TakeoverWebviewApiResourcesMissingException, TakeoverWebviewException) \
    X(TakeoverWebviewUnknownMethodException, TakeoverWebviewException)

// This area has no base of its own: each class derives directly from VantorException, so one
// handler for the whole area has to catch VantorException and then tell the types apart.
#define VANTOR_MEMBERSHIP_EXCEPTIONS(X)                   \
    X(CommunityAccessDeniedException, VantorException)    \
    X(CommunityLeaveDeniedException, VantorException)     \
    X(CommunityManageDeniedException, VantorException)    \
    X(CommunityNotFoundException, VantorException)        \
    X(CurrentMemberNotFoundException, VantorException)    \
    X(EmptyProfileException, VantorException)             \
    X(IdentityAlreadyTakenException, VantorException)     \
    X(IdentityNotFoundException, VantorException)         \
    X(IdentityProviderNotFoundException, VantorException) \
    X(InvalidProfileException, VantorException)           \
    X(MemberAlreadyExistsException, VantorException)      \
    X(MemberNotFoundException, VantorException)           \
    X(MemberProfileAccessDeniedException, VantorException)

// InvalidMessageException and MessageInvalidException are separate siblings, and catching one does
// not catch the other. The missing-field errors, such as MessageParamNullException, derive from
// MessageInvalidException. MessageResendException is also a MessageSendException, so a handler for
// resends must come before one for sends.
#define VANTOR_MESSAGING_EXCEPTIONS(X)                                 \
    X(MessageException, VantorException)                               \
    X(InvalidMessageException, MessageException)                       \
    X(MessageHandlingException, MessageException)                      \
    X(UnsupportedMessageException, MessageException)                   \
    X(MessageInvalidException, MessageException)                       \
    X(MessageBodyEmptyException, MessageInvalidException)              \
    X(MessageConversationIdNotFoundException, MessageInvalidException) \
    X(MessageParamNullException, MessageInvalidException)              \
    X(MessageSourceIdNotFoundException, MessageInvalidException)       \
    X(MessageTargetIdNotFoundException, MessageInvalidException)       \
    X(MessageTargetTypeNotFoundException, MessageInvalidException)     \
    X(MessageSendException, MessageException)                          \
    X(MessageResendException, MessageSendException)                    \
    X(MessageSyncException, MessageException)                          \
    X(MessageSyncCannotHandleTypeException, MessageSyncException)      \
    X(MessageSyncMemberNotFoundException, MessageSyncException)


// Both names are the prefix joined to the class name as adjacent string literals:
// "Vantor.Takeover." and TakeoverException give "Vantor.Takeover.TakeoverException". Renaming a
// class therefore also changes the native name it is registered under, which must keep matching
// the Java class. Each class needs its own body because Throw() copies *this by static type; an
// inherited one would throw only the base part.
#define VANTOR_DECLARE_EXCEPTION(Name_, Base_, ManagedPrefix_, NativePrefix_)                   \
    class Name_ : public Base_ {                                                                \
        VANTOR_BRIDGE_EXCEPTION_BODY(Name_, Base_, ManagedPrefix_ #Name_, NativePrefix_ #Name_) \
    };

// The prefixes end in a dot because nothing is inserted between prefix and class name.
#define VANTOR_DECLARE_ROOT_EXCEPTION(Name_, Base_) VANTOR_DECLARE_EXCEPTION(Name_, Base_, "Vantor.", "vantor.android.")
#define VANTOR_DECLARE_APPEVENT_EXCEPTION(Name_, Base_) \
    VANTOR_DECLARE_EXCEPTION(Name_, Base_, "Vantor.Appevent.", "vantor.android.appevent.")
#define VANTOR_DECLARE_TAKEOVER_EXCEPTION(Name_, Base_) \
    VANTOR_DECLARE_EXCEPTION(Name_, Base_, "Vantor.Takeover.", "vantor.android.takeover.")
#define VANTOR_DECLARE_MEMBERSHIP_EXCEPTION(Name_, Base_) \
    VANTOR_DECLARE_EXCEPTION(Name_, Base_, "Vantor.Membership.", "vantor.android.membership.")
#define VANTOR_DECLARE_MESSAGING_EXCEPTION(Name_, Base_) \
    VANTOR_DECLARE_EXCEPTION(Name_, Base_, "Vantor.Messaging.", "vantor.android.messaging.")

namespace vantor {
// VantorException, the root of these classes, is already complete from the included header. Within
// the list, a base has to be declared before it is derived from.
VANTOR_ROOT_EXCEPTIONS(VANTOR_DECLARE_ROOT_EXCEPTION)

// Reported by custom APIs; the one exception with bridge methods of its own. Built from a message
// it has id 0, and its methods still call the Java side with that id.
class CustomApiException : public VantorException {
    // Written out rather than listed because the list macro leaves no room for extra members. For
    // that reason it also needs its own entry in the table in Exceptions.cpp.
    VANTOR_BRIDGE_EXCEPTION_BODY(CustomApiException, VantorException, "Vantor.CustomApiException",
                                 "vantor.android.CustomApiException")
public:
    // The Java class that receives the calls below. It differs from kNativeClass, which names the
    // exception itself and serves as its registry name.
    static constexpr std::string_view _bridgeClassName = "vantor.bridge.CustomApiExceptionBridge";
    std::string getType() const;
    // Copies share the object id, so a value set through one copy goes to the same native object
    // that the others read from.
    void setType(const std::string& type);
    std::string getSubtype() const;
    void setSubtype(const std::string& subtype);
};
}  // namespace vantor

namespace vantor::appevent {
// The area namespaces are nested in vantor, so the unqualified VantorException in the lists
// resolves from inside them.
VANTOR_APPEVENT_EXCEPTIONS(VANTOR_DECLARE_APPEVENT_EXCEPTION)
}
namespace vantor::takeover {
VANTOR_TAKEOVER_EXCEPTIONS(VANTOR_DECLARE_TAKEOVER_EXCEPTION)
}
namespace vantor::membership {
VANTOR_MEMBERSHIP_EXCEPTIONS(VANTOR_DECLARE_MEMBERSHIP_EXCEPTION)
}
namespace vantor::messaging {
VANTOR_MESSAGING_EXCEPTIONS(VANTOR_DECLARE_MESSAGING_EXCEPTION)
}
