/*
 * Turns a template's JSON into a tree of scene objects with components, and resolves the
 * references that its fields hold. ImportTemplate makes the root and hands it to TemplateReader,
 * whose Build pass creates the objects and attaches the components, and whose Fill pass then reads
 * the component fields. During Fill the reader's TemplateObject is the object being filled.
 * ResolveReference and the WiredCall codec start from it, so it has to be set before a component
 * is read. Template::Check is a separate step on a finished tree.
 */
#include "engine/scene/TemplateReader.h"

#include "engine/assets/Assets.h"
#include "engine/base/Strings.h"
#include "engine/scene/Scene.h"

namespace kestrel::engine {
namespace {

struct Node {
    std::string Name;
    bool Active = true;
    Vec3 Position;
    Quat Rotation;
    Vec3 Scale{1};
    KESTREL_FIELDS(Name, Active, Position, Rotation, Scale)
};

/// Reads in two passes, because a field may refer to a component further down the file.
class TemplateReader {
public:
    explicit TemplateReader(const std::string& source) : _reader(ContentDialect, source) {}

    void Read(const Json& json, SceneObject& root) {
        _reader.TemplateRoot = &root;
        _reader.Locating([&] {
            Build(json, root);
            Fill(json, root);
            // Waits until Fill has gone through the whole tree, so that a component can look at
            // the fields of any other.
            root.ForEachInTree([](SceneObject& object) {
                for (const Ref<Component>& component : object.GetComponents<Component>()) {
                    component->OnFieldsRead();
                }
            });
        });
    }

private:
    /// Visits the entries of "components" or "children". A null child is left out, so that a parameter can omit one.
    template <class Visit>
    void ForComponents(const Json& json, Visit visit) {
        if (const Json& components = json["components"]; !components.IsNull()) {
            std::size_t index = 0;
            for (const auto& [key, fields] : components.AsObject()) {
                _reader.Enter(key);
                if (!fields.IsNull()) {
                    // The index does not count null entries. Build and Fill thus give a component
                    // the same number, and Fill uses it as a position in Components().
                    visit(index++, key, fields);
                }
                _reader.Leave();
            }
        }
    }

    template <class Visit>
    void ForChildren(const Json& json, Visit visit) {
        if (const Json& children = json["children"]; !children.IsNull()) {
            int index = 0;
            for (const Json& child : children.AsArray()) {
                if (child.IsNull()) {
                    continue;
                }
                child["name"].IsString() ? _reader.Enter(child["name"].AsString()) : _reader.Enter(index);
                visit(index++, child);
                _reader.Leave();
            }
        }
    }

    void Build(const Json& json, SceneObject& object) {
        _trimmed = Json::Object();
        for (const auto& [key, member] : json.AsObject()) {
            // Components and children are walked separately, and a missing layer is taken from the
            // parent, which a default in Node could not express.
            if (key != "components" && key != "children" && key != "layer") {
                _trimmed[key] = member;
            }
        }
        // Starts from the name the object already has, so a root whose JSON has no name keeps the
        // one that ImportTemplate gave it.
        Node node{.Name = object.Name()};
        _reader.Read(_trimmed, node);
        object.SetName(node.Name);
        Scene::MarkActive(object, node.Active);
        object.SetLocalPosition(node.Position);
        object.SetLocalRotation(node.Rotation);
        object.SetLocalScale(node.Scale);
        const Json* layer = json.Find("layer");
        // The parent's layer is already final here, because Build recurses into the children last.
        object.SetLayer(layer ? ReadLayer(_reader, *layer) : object.Parent() ? object.Parent()->Layer() : 0);

        // "BoxCollider#2" is a second component of one type.
        ForComponents(json, [&](std::size_t, std::string_view key, const Json&) {
            // In "BoxCollider#2" the # is at 11, which leaves "BoxCollider". Without a # find
            // gives npos, and the whole key is the type name.
            object.Attach(PerGame<TypeRegistry>().ComponentNamed(key.substr(0, key.find('#'))));
        });
        ForChildren(json, [&](int, const Json& child) { Build(child, PerGame<Scene>().NewObject({}, &object)); });
    }

    void Fill(const Json& json, SceneObject& object) {
        ForComponents(json, [&](std::size_t index, std::string_view, const Json& fields) {
            Component& component = *object.Components()[index];
            // References that begin with # are searched from this object, so it must be set before
            // the fields are read.
            _reader.TemplateObject = &object;
            if (const Json* enabled = fields.Find("enabled")) {
                component.SetEnabled(enabled->AsBool());
                // The fields are const, so they are copied to take out "enabled", which is dealt
                // with here and not by the component's type.
                _trimmed = fields;
                _trimmed.AsObject().erase("enabled");
                component.Type().Read(_reader, _trimmed, component);
            } else {
                component.Type().Read(_reader, fields, component);
            }
        });
        ForChildren(json, [&](int index, const Json& child) { Fill(child, object.Child(index)); });
    }

    JsonReader _reader;
    Json _trimmed; ///< A member, because the reader's place points into it when an error is reported.
};

/// Looks below `from` first and then ever further out, so that a nested template finds its own parts.
SceneObject* FindNearest(SceneObject* from, std::string_view path) {
    // Each leading ".." climbs one parent: "../../Door" becomes "../Door" and then "Door", two
    // levels up. A bare ".." has only two characters to remove, hence the min. Climbing past the
    // root leaves null, which is then the result.
    for (; from && (path == ".." || path.starts_with("../")); from = from->Parent()) {
        path.remove_prefix(std::min<std::size_t>(3, path.size()));
    }
    if (path.empty()) {
        return from;
    }
    // A scope's own name is compared only after Find has failed below it, so a descendant wins
    // over an ancestor of the same name.
    for (SceneObject* scope = from; scope; scope = scope->Parent()) {
        if (const Ref<SceneObject> found = scope->Find(path)) {
            return found.Get();
        }
        if (scope->Name() == path) {
            return scope;
        }
    }
    return nullptr;
}

} // namespace

std::shared_ptr<Asset> ImportTemplate(const AssetFile& file) {
    Json json = file.Document();
    // The root is named after its file, whatever the template that it extends is called.
    if (json.IsObject() && !PerGame<Assets>().Files.RawDocument(file.Name()).Find("name")) {
        json.AsObject().erase("name");
    }
    auto made = std::make_shared<Template>();
    // "props/Door" gives "Door". Without a slash, npos + 1 wraps to 0 and the whole address is the
    // name.
    made->Root = PerGame<Scene>().NewTemplateRoot(file.Address.substr(file.Address.rfind('/') + 1));
    try {
        TemplateReader(file.Name()).Read(json, *made->Root);
    } catch (...) {
        // The half-built tree is destroyed before the error goes on to the caller.
        DestroyImmediate(made->Root);
        throw;
    }
    return made;
}

Ref<SceneObject> LoadTemplate(std::string_view address) {
    PerGame<Scene>();
    return PerGame<Assets>().Load<Template>(address)->Root;
}

void Template::Check() const {
    // Comes first and throws, so no component's own Check runs while a required field is unbound.
    RequireBound();
    Root->ForEachInTree([](SceneObject& object) {
        for (const auto& component : object.Components()) {
            const std::string place = fmt::format("{}.{}", object.Path(), TypeName(*component->Type().Class));
            JsonReader({}, place).Locating([&] { component->Check(); });
        }
    });
}

void Template::RequireBound() const {
    std::string found;
    Root->ForEachInTree([&](SceneObject& object) {
        for (const auto& component : object.Components()) {
            const std::vector<std::string_view> fields = component->Type().Unbound(*component);
            // The walk does not stop early, so this keeps the first component with gaps; the
            // message lists all of that component's unbound fields.
            if (found.empty() && !fields.empty()) {
                found = fmt::format("{}.{}: {}", object.Path(), TypeName(*component->Type().Class),
                                    fmt::join(fields, ", "));
            }
        }
    });
    if (!found.empty()) {
        throw ContentException(fmt::format("{}: missing; the class binds what it does not name optional", found));
    }
}

// Reads "target" or "target:Type". A target with # is searched in the tree around the object being
// filled, and any other is the address of a template. "#Door:BoxCollider" finds the object Door
// and then its BoxCollider; "#" alone is the object itself. Null or empty text is an unset
// reference and gives null, while a target that is not found throws. Without `accepts` the object
// itself is wanted.
Destructible* detail::ResolveReference(JsonReader& reader, const Json& json, bool (*accepts)(Component&),
                                       const std::type_info& wanted) {
    if (json.IsNull() || json.AsString().empty()) {
        return nullptr;
    }
    const std::string_view text = json.AsString();
    const std::string_view target = text.substr(0, text.find(':'));
    SceneObject* object =
        target.starts_with('#') ? FindNearest(reader.TemplateObject, target.substr(1)) : LoadTemplate(target).Get();
    if (!object) {
        throw ContentException(fmt::format("there is no object {}", Strings::Quote(target)));
    }
    if (!accepts) {
        return object;
    }
    // Without a colon target equals text, and the first component that `accepts` agrees to is
    // taken. With one, the component's type must also be the very registry entry that was named.
    const ComponentType* exact =
        target == text ? nullptr : &PerGame<TypeRegistry>().ComponentNamed(text.substr(target.size() + 1));
    for (const auto& component : object->Components()) {
        if (accepts(*component) && (!exact || exact == &component->Type())) {
            return component.get();
        }
    }
    throw ContentException(fmt::format("{} has no {}", Strings::Quote(text), TypeName(wanted)));
}

void JsonCodec<WiredCall>::Read(JsonReader& reader, const Json& json, WiredCall& value) {
    // Set before the fields are read, so a call that names no target goes to the object that holds
    // it.
    value.Target = reader.TemplateObject;
    detail::SlotCollector fields;
    value.Describe(fields);
    reader.ReadFields(json, fields.Slots);
    // Can only be checked after ReadFields, when both the target and the method are known.
    if (!value.Target || !value.Target->Answers(value.Method)) {
        throw ContentException(fmt::format("the target has no method {}", Strings::Quote(value.Method)));
    }
}

} // namespace kestrel::engine
