#pragma once
// The application's entry points for global callbacks; each acts on CallbackCenter::Instance().
#include <initializer_list>
#include <memory>
#include <typeindex>

#include "sdk/bridge/callback/CallbackCenter.h"

namespace vantor {

class Callbacks {
public:
    using Ptr = std::shared_ptr<ICallback>;
    static void add(std::initializer_list<Ptr> callbacks);
    static void remove(std::initializer_list<Ptr> callbacks);
    static void remove(std::initializer_list<std::type_index> callbackTypes);
    // For each callback and each of its callback interfaces, removes every registered global
    // callback implementing that interface; then adds the callbacks.
    static void set(std::initializer_list<Ptr> callbacks);
};

}  // namespace vantor
