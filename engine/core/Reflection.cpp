#include "engine/core/Reflection.h"

#include <mutex>

#include "engine/core/Engine.h"

namespace ll {

namespace {
struct Registry {
    std::mutex mutex;
    std::map<std::string, const ComponentType*, std::less<>> types;
};
Registry& TheRegistry() {
    static Registry r;
    return r;
}
}  // namespace

const FieldInfo* ComponentType::FindField(std::string_view field) const {
    for (const auto& f : fields)
        if (f.name == field) return &f;
    return nullptr;
}

const MethodInfo* ComponentType::FindMethod(std::string_view method) const {
    for (const auto& m : methods)
        if (m.name == method) return &m;
    return nullptr;
}

void ComponentRegistry::Add(const ComponentType& type) {
    auto& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    r.types[type.name] = &type;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) {
    auto& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    auto it = r.types.find(name);
    return it == r.types.end() ? nullptr : it->second;
}

std::vector<std::string> ComponentRegistry::Names() {
    auto& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    std::vector<std::string> out;
    for (const auto& [name, type] : r.types) out.push_back(name);
    return out;
}

GameObject* ResolveObjectField(const Json& v, FieldContext& ctx) {
    if (v.is_null()) return nullptr;
    if (!v.is_string()) ctx.Fail(std::string("expected an object path or null, got ") + v.type_name());
    const std::string path = v.get<std::string>();
    GameObject* o = ctx.findObject ? ctx.findObject(path) : nullptr;
    if (!o) ctx.Fail("no object at path '" + path + "'");
    return o;
}

Component* ResolveComponentField(const Json& v, FieldContext& ctx, const std::function<Component*(GameObject&)>& pick) {
    if (v.is_null()) return nullptr;
    if (v.is_object()) {
        if (!v.contains("object") || !v["object"].is_string())
            ctx.Fail("a component reference needs \"object\": path");
        GameObject* o = ResolveObjectField(v["object"], ctx);
        Component* c = nullptr;
        if (v.contains("component")) {
            if (!v["component"].is_string()) ctx.Fail("\"component\" must be a type name");
            c = o->GetComponent(v["component"].get<std::string>());
            if (c && !pick(*o)) c = nullptr;  // named type is not the field's type
        } else {
            c = pick(*o);
        }
        if (!c) ctx.Fail("object '" + v["object"].get<std::string>() + "' has no component of the field's type");
        return c;
    }
    GameObject* o = ResolveObjectField(v, ctx);
    Component* c = pick(*o);
    if (!c) ctx.Fail("object '" + v.get<std::string>() + "' has no component of the field's type");
    return c;
}

Resource* LoadResourceField(const Json& v, FieldContext& ctx, const std::function<Resource*(const std::string&)>& load) {
    if (v.is_null()) return nullptr;
    if (!v.is_string()) ctx.Fail(std::string("expected an asset path or null, got ") + v.type_name());
    // A missing resource is tolerated: the field reads as none.
    return load(v.get<std::string>());
}

}  // namespace ll
