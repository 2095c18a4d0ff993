// Scene and prefab files: building object trees from JSON, and cloning live trees.
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"

namespace ll {

namespace {
// One field assignment waiting for ApplyFields. File, scope and scope name are stored per entry
// because the builder's own values change as it enters and leaves prefabs, and by the time the
// field is read they are back to those of the outermost file.
struct PendingField {
    Component* component;
    const FieldInfo* field;
    // Points into a parsed document that the builder does not own: the caller's JSON, or the root
    // of a Prefab held by Resources. That document must stay alive and unchanged until ApplyFields
    // has run.
    const Json* value;
    std::string file;  // the file the value was written in
    std::string where;
    GameObject* scope;      // the prefab instance whose own paths the value may use; null in the scene
    std::string scopeName;  // that prefab's root name in its own file
};

// Prefabs placed inside prefabs nest at most this deep (a prefab that names itself stops here).
constexpr int kMaxPrefabDepth = 8;
}  // namespace

// Builds object trees from scene and prefab JSON: objects are created staged (no lifecycle calls),
// then fields are read once every object of the file exists, so references can point anywhere in it.
class SceneBuilder {
public:
    // One builder serves one load: BuildList, then ApplyFields, then ActivateBuilt on built(). If
    // either of the first two throws, the caller hands built() to DiscardBuilt instead.
    SceneBuilder(Engine& engine, std::string file) : engine_(engine), file_(std::move(file)) {}

    // Creates the objects staged (no lifecycle calls yet); throws AssetError.
    void BuildList(const Json& list, const std::string& where, GameObject* parent) {
        if (!list.is_array()) Fail(where, "expected an array of objects");
        // The where text grows with the nesting and ends up in error messages: the first child of
        // the third object is objects[2].children[0].
        for (size_t i = 0; i < list.size(); ++i) BuildObject(list[i], where + "[" + std::to_string(i) + "]", parent);
    }

    // Reads the values in the order they were queued. An instance's overrides are queued after the
    // prefab's own fields, so where both set the same field the override is read last.
    void ApplyFields() {
        for (const PendingField& p : fields_) {
            FieldContext ctx;
            ctx.engine = &engine_;
            ctx.file = p.file;
            ctx.field = p.where;
            // The lambda refers to p and to this builder, so a reader must resolve its path during
            // the read call and not keep the function.
            ctx.findObject = [this, &p](std::string_view path) { return FindBuilt(path, p.scope, p.scopeName); };
            p.field->read(*p.component, *p.value, ctx);
        }
    }

    std::vector<GameObject*>& built() { return built_; }
    std::vector<GameObject*>& roots() { return roots_; }

private:
    // Uses the file in force, so an error met while building a prefab's tree names the prefab's
    // file and not the scene that placed it.
    [[noreturn]] void Fail(const std::string& where, const std::string& what) const {
        throw AssetError(file_, where, what);
    }

    // Fields read while building an object are queued with the file and prefab scope in force.
    void QueueField(Component* component, const FieldInfo* field, const Json* value, std::string where) {
        // Inside a prefab scope_ is null here, because the instance root is not known until its
        // BuildObject returns; BuildInstance fills the scope in afterwards.
        fields_.push_back({component, field, value, file_, std::move(where), scope_, scopeName_});
    }

    Vec3 ReadVec3(const Json& v, const std::string& where) const {
        FieldContext ctx;
        ctx.file = file_;
        ctx.field = where;
        Vec3 out;
        FieldTraits<Vec3>::Read(v, out, ctx);
        return out;
    }

    void BuildObject(const Json& o, const std::string& where, GameObject* parent) {
        if (!o.is_object()) Fail(where, "expected an object");
        const bool instance = o.contains("prefab");
        if (!instance && (!o.contains("name") || !o["name"].is_string()))
            Fail(where + ".name", "every object needs a name");
        // An unexpected key is an error, so a misspelt one cannot go unnoticed. The keys prefab
        // and fields are accepted only on an instance.
        for (const auto& [key, value] : o.items())
            if (key != "name" && key != "active" && key != "tag" && key != "transform" && key != "components" &&
                key != "children" && !(instance && (key == "prefab" || key == "fields")))
                Fail(where + "." + key, "unknown key");
        GameObject* object = instance ? BuildInstance(o, where, parent)
                                      : engine_.CreateObject(o["name"].get<std::string>());
        // BuildInstance has already staged, listed and linked its objects, so only a plain object
        // needs this. It goes into built_ before any later check can throw; otherwise DiscardBuilt
        // would miss it and it would stay in the engine.
        if (!instance) {
            object->staged_ = true;
            built_.push_back(object);
            if (parent) object->transform().SetParent(&parent->transform(), false);
            else roots_.push_back(object);
        } else if (o.contains("name")) {
            // The new name goes on the object only. Paths written inside the prefab still use the
            // prefab's root name, which their queued fields carry as scopeName.
            if (!o["name"].is_string()) Fail(where + ".name", "expected a string");
            object->SetName(o["name"].get<std::string>());
        }
        if (o.contains("active")) {
            if (!o["active"].is_boolean()) Fail(where + ".active", "expected true or false");
            object->active_ = o["active"].get<bool>();
        }
        if (o.contains("tag")) {
            if (!o["tag"].is_string()) Fail(where + ".tag", "expected a string");
            object->SetTag(o["tag"].get<std::string>());
        }
        if (o.contains("transform")) {
            const Json& t = o["transform"];
            const std::string tw = where + ".transform";
            if (!t.is_object()) Fail(tw, "expected an object");
            // Keys left out keep what the object already has, so an instance that gives only a
            // position keeps the prefab's rotation and scale.
            for (const auto& [key, value] : t.items()) {
                if (key == "position") object->transform().localPosition = ReadVec3(value, tw + ".position");
                else if (key == "rotation")
                    object->transform().localRotation = QuatFromEuler(ReadVec3(value, tw + ".rotation"));
                else if (key == "scale") object->transform().localScale = ReadVec3(value, tw + ".scale");
                else Fail(tw + "." + key, "unknown key");
            }
        }
        if (o.contains("components")) {
            const Json& list = o["components"];
            if (!list.is_array()) Fail(where + ".components", "expected an array");
            for (size_t i = 0; i < list.size(); ++i) {
                const std::string cw = where + ".components[" + std::to_string(i) + "]";
                const Json& c = list[i];
                if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
                    Fail(cw + ".type", "every component needs a type name");
                const std::string typeName = c["type"].get<std::string>();
                const ComponentType* type = ComponentRegistry::Find(typeName);
                if (!type) Fail(cw + ".type", "unknown component type '" + typeName + "'");
                if (!type->create) Fail(cw + ".type", "component type '" + typeName + "' is abstract");
                Component* component = object->AddComponent(*type);
                if (c.contains("enabled")) {
                    if (!c["enabled"].is_boolean()) Fail(cw + ".enabled", "expected true or false");
                    component->enabled_ = c["enabled"].get<bool>();
                }
                if (c.contains("fields")) {
                    const Json& fields = c["fields"];
                    if (!fields.is_object()) Fail(cw + ".fields", "expected an object");
                    for (const auto& [key, value] : fields.items()) {
                        const FieldInfo* f = type->FindField(key);
                        if (!f) Fail(cw + ".fields." + key, "no field '" + key + "' on " + typeName);
                        // The loop variable refers to the element inside the document, not to a
                        // copy, so its address remains valid after the loop.
                        QueueField(component, f, &value, cw + ".fields." + key);
                    }
                }
                for (const auto& [key, value] : c.items())
                    if (key != "type" && key != "fields" && key != "enabled") Fail(cw + "." + key, "unknown key");
            }
        }
        if (o.contains("children")) BuildList(o["children"], where + ".children", object);
        // Overrides come last, once the instance's own components and children exist, so a key may
        // also name one of those.
        if (instance && o.contains("fields")) ApplyOverrides(o["fields"], where + ".fields", *object);
    }

    // A prefab instance: the prefab's object tree built in place (its own fields read in its own
    // file and scope), then the instance's name, transform keys, extra components and children,
    // and field overrides on top.
    GameObject* BuildInstance(const Json& o, const std::string& where, GameObject* parent) {
        if (!o["prefab"].is_string()) Fail(where + ".prefab", "expected a prefab path");
        const std::string path = o["prefab"].get<std::string>();
        // An instance in a scene file is entered at depth_ 0 and each prefab inside it adds one,
        // so eight levels build and the ninth is refused.
        if (depth_ >= kMaxPrefabDepth) Fail(where + ".prefab", "prefabs nested too deep at '" + path + "'");
        Prefab* prefab = Resources::Load<Prefab>(path);
        if (!prefab) Fail(where + ".prefab", "no prefab '" + path + "'");
        const Json* root = prefab->root.get();
        // Two shapes are accepted: a bare object, or a wrapper whose objects array holds exactly
        // one. With two objects root stays at the wrapper, and a wrapper without a name is refused
        // below.
        if (root->is_object() && root->contains("objects") && (*root)["objects"].is_array() &&
            (*root)["objects"].size() == 1)
            root = &(*root)["objects"][0];
        // The root may not itself be an instance, since its own name is needed below as the scope
        // name. Instances may still appear among its children.
        if (!root->is_object() || root->contains("prefab") || !root->contains("name") || !(*root)["name"].is_string())
            throw AssetError(prefab->file, "objects[0]", "a prefab needs one root object with a name");
        // The outer file's roots are not the prefab's: its own paths resolve under its root.
        const std::string outerFile = std::exchange(file_, prefab->file.empty() ? path : prefab->file);
        // From here to the restore below, the builder works as if the prefab's file were the only
        // one. A throw in between skips the restore; after that only built(), which is not
        // swapped, is of use to the caller.
        GameObject* const outerScope = scope_;
        const std::string outerScopeName = scopeName_;
        ++depth_;
        scope_ = nullptr;
        scopeName_ = (*root)["name"].get<std::string>();
        std::vector<GameObject*> outerRoots = std::exchange(roots_, {});
        // Every field queued for the prefab's tree gets the instance root as its scope.
        const size_t firstField = fields_.size();
        // With no parent passed and roots_ emptied, the prefab's root is the front of roots_
        // afterwards.
        BuildObject(*root, "objects[0]", nullptr);
        GameObject* object = roots_.front();
        roots_ = std::move(outerRoots);
        // Fields of a prefab nested in this one got their scope when the inner call ended, so only
        // the null ones belong to this instance. Overrides that this prefab writes on the inner
        // one are among them.
        for (size_t i = firstField; i < fields_.size(); ++i)
            if (!fields_[i].scope) fields_[i].scope = object;
        --depth_;
        file_ = outerFile;
        scope_ = outerScope;
        scopeName_ = outerScopeName;
        if (parent) object->transform().SetParent(&parent->transform(), false);
        else roots_.push_back(object);
        return object;
    }

    // "fields": {"Type": {...}} on the instance's root, {"Child/Path:Type": {...}} on a descendant.
    void ApplyOverrides(const Json& overrides, const std::string& where, GameObject& object) {
        if (!overrides.is_object()) Fail(where, "expected an object of component types");
        for (const auto& [key, fields] : overrides.items()) {
            const std::string kw = where + "." + key;
            // The last colon splits the key: Body/Head:Light gives the path Body/Head and the type
            // Light, while Light alone means a component on the instance's root.
            const size_t colon = key.rfind(':');
            GameObject* target = &object;
            if (colon != std::string::npos) {
                Transform* t = object.transform().Find(std::string_view(key).substr(0, colon));
                if (!t) Fail(kw, "the prefab has no object '" + key.substr(0, colon) + "'");
                target = &t->gameObject();
            }
            const std::string typeName = colon == std::string::npos ? key : key.substr(colon + 1);
            Component* component = target->GetComponent(typeName);
            if (!component) Fail(kw, "the prefab's object '" + target->name() + "' has no " + typeName);
            if (!fields.is_object()) Fail(kw, "expected an object of fields");
            for (const auto& [name, value] : fields.items()) {
                const FieldInfo* f = component->Type().FindField(name);
                if (!f) Fail(kw + "." + name, "no field '" + name + "' on " + typeName);
                // Queued with the outer file and scope, so a path in an override is resolved where
                // the override was written, not inside the prefab it changes.
                QueueField(component, f, &value, kw + "." + name);
            }
        }
    }

    // Paths are looked up among the objects being built first, then in the world. A value written
    // inside a prefab looks in its own instance first: its root by the prefab's root name, or a
    // path below that root.
    GameObject* FindBuilt(std::string_view path, GameObject* scope = nullptr, std::string_view scopeName = {}) const {
        if (path.empty()) return nullptr;
        if (scope) {
            // With a scope named Cat, the path Cat/Tail has cut 3 and looks for Tail below the
            // scope, and Cat alone is the scope itself. The path Tail fails the name test and is
            // searched below the scope as it stands.
            const size_t cut = path.find('/');
            const std::string_view head = path.substr(0, cut);
            if (head == scopeName) {
                if (cut == std::string_view::npos) return scope;
                if (Transform* t = scope->transform().Find(path.substr(cut + 1))) return &t->gameObject();
            }
            if (Transform* t = scope->transform().Find(path)) return &t->gameObject();
        }
        const size_t slash = path.find('/');
        const std::string_view rootName = path.substr(0, slash);
        for (GameObject* r : roots_) {
            // Root names may repeat, so a root with the right name but no such descendant does not
            // end the search.
            if (r->name() != rootName) continue;
            if (slash == std::string_view::npos) return r;
            if (Transform* t = r->transform().Find(path.substr(slash + 1))) return &t->gameObject();
        }
        // A bare name may also be any object of the file, at any depth.
        if (slash == std::string_view::npos)
            for (GameObject* o : built_)
                if (o->name() == path) return o;
        return engine_.Find(path);
    }

    Engine& engine_;
    std::string file_;
    std::vector<GameObject*> built_;
    std::vector<GameObject*> roots_;
    std::vector<PendingField> fields_;
    GameObject* scope_ = nullptr;
    std::string scopeName_;
    int depth_ = 0;
};

namespace {
Json ParseJsonFile(const std::string& file) { return ParseAssetJson(ReadFileText(file), file); }

}  // namespace

// Ends the staged phase for a batch whose fields are all set. The flags are cleared in a loop of
// their own, so when the first tree wakes no object of the batch is still marked staged.
void Engine::ActivateBuilt(const std::vector<GameObject*>& built) {
    for (GameObject* o : built) o->staged_ = false;
    // Wake each built tree from its top, in file order.
    for (GameObject* o : built) {
        Transform* parent = o->transform().parent();
        // A top has no parent, or one outside the batch, as when a prefab is instantiated under a
        // live object. Objects below a top are left to its RefreshTree call.
        const bool top = !parent || std::find(built.begin(), built.end(), &parent->gameObject()) == built.end();
        if (top && !o->destroyed_) RefreshTree(*o);
    }
}

// Undoes a failed build. Components and objects leave the engine's lookup tables before objects_
// lets go of them, so those tables keep no entry for a freed object. A parent outside the batch is
// not updated, so this must run before the batch is attached to live objects.
void Engine::DiscardBuilt(const std::vector<GameObject*>& built) {
    for (GameObject* o : built) {
        for (auto& c : o->components_) {
            alive_.erase(c->id_);
            std::erase(components_, c.get());
        }
        alive_.erase(o->id());
        o->transform().parent_ = nullptr;
        o->transform().children_.clear();
    }
    std::erase_if(objects_, [&](const auto& p) { return std::find(built.begin(), built.end(), p.get()) != built.end(); });
}

// Only records the name; ApplyPendingScene does the work. A second call before then replaces the
// first, and an empty name cancels the request.
void Engine::LoadScene(std::string_view name) { pendingScene_ = std::string(name); }

namespace {
std::filesystem::path SceneFile(const std::string& assetDir, std::string_view name) {
    return std::filesystem::path(assetDir) / "Scenes" / (std::string(name) + ".scene.json");
}
}  // namespace

// A name with a slash is refused, and the error_code overload makes a file system failure count as
// no scene instead of throwing.
bool Engine::HasScene(std::string_view name) const {
    std::error_code ec;
    return !name.empty() && name.find('/') == std::string_view::npos &&
           std::filesystem::is_regular_file(SceneFile(assetDir_, name), ec);
}

// Builds the new scene completely before removing the old one. If the file is missing, malformed
// or has a bad field, the partial objects are dropped, the error is logged and the current scene
// stays.
bool Engine::LoadSceneNow(std::string_view name) {
    const std::string file = SceneFile(assetDir_, name).string();
    SceneBuilder builder(*this, file);
    try {
        if (!std::filesystem::exists(file)) throw AssetError(file, "", "no scene named '" + std::string(name) + "'");
        // Must stay in scope until ApplyFields returns, because the queued fields point into it.
        const Json doc = ParseJsonFile(file);
        if (!doc.is_object() || !doc.contains("objects"))
            throw AssetError(file, "objects", "a scene needs an \"objects\" array");
        builder.BuildList(doc["objects"], "objects", nullptr);
        builder.ApplyFields();
    } catch (const std::exception& e) {
        DiscardBuilt(builder.built());
        Debug::LogError(std::string("cannot load scene: ") + e.what());
        return false;
    }
    // The old scene goes first (its OnDestroy runs), then the new one wakes.
    for (auto& o : objects_)
        if (!o->staged_ && !o->transform().parent() && !o->persistent_) MarkDestroyed(*o);
    RemoveDestroyed();
    // Set before the wake-up, so lifecycle code of the new scene already finds its own name here.
    sceneName_ = std::string(name);
    ActivateBuilt(builder.built());
    return true;
}

void Engine::ApplyPendingScene() {
    if (pendingScene_.empty()) return;
    // The request is cleared before loading, so a LoadScene call made while the new scene wakes is
    // kept for the next call of this method. A scene that failed to load is not retried.
    const std::string name = std::exchange(pendingScene_, {});
    LoadSceneNow(name);
}

GameObject* Engine::Instantiate(const Prefab& prefab) { return InstantiatePrefab(prefab, nullptr, nullptr, nullptr); }

GameObject* Engine::Instantiate(const Prefab& prefab, Vec3 position, Quat rotation, GameObject* parent) {
    return InstantiatePrefab(prefab, &position, &rotation, parent);
}

// Shared by both prefab overloads; a null position or rotation keeps the one written in the
// prefab. A bad prefab is logged and gives null, with its partial objects discarded.
GameObject* Engine::InstantiatePrefab(const Prefab& prefab, const Vec3* position, const Quat* rotation,
                                      GameObject* parent) {
    const Json* root = prefab.root.get();
    if (root->is_object() && root->contains("objects") && (*root)["objects"].is_array() && (*root)["objects"].size() == 1)
        root = &(*root)["objects"][0];
    SceneBuilder builder(*this, prefab.file.empty() ? prefab.path : prefab.file);
    // Fields keep pointers into the document until ApplyFields: the list must outlive the builder's use.
    const Json list = Json::array({*root});
    try {
        builder.BuildList(list, "objects", nullptr);
        builder.ApplyFields();
    } catch (const std::exception& e) {
        DiscardBuilt(builder.built());
        Debug::LogError(std::string("cannot instantiate prefab: ") + e.what());
        return nullptr;
    }
    GameObject* object = builder.roots().front();
    // Placed before it wakes, so Awake and OnEnable see the final pose.
    if (parent) object->transform().SetParent(&parent->transform(), false);
    if (position) object->transform().SetPosition(*position);
    if (rotation) object->transform().SetRotation(*rotation);
    ActivateBuilt(builder.built());
    return object;
}

GameObject* Engine::Instantiate(const GameObject& original, Vec3 position, Quat rotation, GameObject* parent) {
    // Staging: every object exists and every field is copied before anything wakes, so the
    // clones' references can be pointed at their counterparts inside the copy.
    CloneMap map;
    std::vector<std::pair<Component*, const Component*>> pairs;
    std::vector<GameObject*> built;
    auto cloneOne = [&](const GameObject& src, GameObject* copyParent, std::string name) {
        GameObject* o = CreateObject(std::move(name));
        o->staged_ = true;
        built.push_back(o);
        // Object, transform and each copied component are entered under the original's address,
        // since a field may refer to any of them.
        map[&src] = o;
        map[&src.transform()] = &o->transform();
        if (copyParent) o->transform().SetParent(&copyParent->transform(), false);
        o->SetTag(src.tag());
        o->active_ = src.activeSelf();
        o->transform().localPosition = src.transform().localPosition;
        o->transform().localRotation = src.transform().localRotation;
        o->transform().localScale = src.transform().localScale;
        for (const auto& c : src.components()) {
            // Types without a create function and components already marked destroyed get no copy
            // and no entry in the map.
            if (!c->Type().create || c->destroyed_) continue;
            std::unique_ptr<Component> fresh = c->Type().create();
            map[c.get()] = fresh.get();
            pairs.emplace_back(fresh.get(), c.get());
            AttachComponent(*o, std::move(fresh));
        }
        return o;
    };
    GameObject* copy = cloneOne(original, nullptr, original.name() + "(Clone)");
    std::vector<std::pair<const GameObject*, GameObject*>> stack;
    for (Transform* child : original.transform().children()) stack.emplace_back(&child->gameObject(), copy);
    // The stack pops from its end, so children go in reversed and come out in order: with children
    // A and B, and A1 below A, the clones are made as A, A1, B.
    std::reverse(stack.begin(), stack.end());
    while (!stack.empty()) {
        auto [src, copyParent] = stack.back();
        stack.pop_back();
        GameObject* o = cloneOne(*src, copyParent, src->name());
        const auto& kids = src->transform().children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.emplace_back(&(*it)->gameObject(), o);
    }
    for (auto& [dst, src] : pairs) {
        dst->enabled_ = src->enabled_;
        // Runs after the whole walk, because a field of the first object may refer to a component
        // of the last, which must already be in the map.
        for (const FieldInfo& f : src->Type().fields) f.copy(*dst, *src, map);
    }
    // Attached only after the walk: parent may lie inside the original's own tree, and attaching
    // earlier would add the copy to the children being walked.
    if (parent) copy->transform().SetParent(&parent->transform(), false);
    copy->transform().SetPosition(position);
    copy->transform().SetRotation(rotation);
    ActivateBuilt(built);
    return copy;
}

GameObject* Engine::Instantiate(const GameObject& original) {
    // The copy has no parent, so it takes the original's position() and rotation() and not the
    // local values, which are relative to the original's parent.
    return Instantiate(original, original.transform().position(), original.transform().rotation(), nullptr);
}

}  // namespace ll
