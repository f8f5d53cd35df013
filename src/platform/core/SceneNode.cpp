// Scene nodes: hierarchy, activation and component attachment; see SceneNode.h.
#include "platform/core/SceneNode.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "platform/core/Scene.h"

namespace Platform {

// Keeps the tree of nodes consistent while nodes are moved, switched on or off, given components
// and destroyed. A node is held by a unique_ptr in its parent's child list or in the scene's root
// list, so moving it hands that pointer from one list to the other, while _parent is only a link
// back. Edits here change the node's own fields first, then leave change marks for walks that
// cache what they read, and leave activation, waking and destruction to the scene. A node marked
// dead refuses new components and parents.
SceneNode::SceneNode(Key, Scene& scene, std::string name)
    : _scene(scene), _transform(*this), _name(std::move(name)) {}

SceneNode::~SceneNode() {
    // Done before the members are cleared, so code run by the destructors of the components and
    // children already finds this node's token not alive.
    MarkGone();
    // Components go before children, mirroring creation (a node's components are added after it exists).
    _components.clear();
    _children.clear();
}

std::shared_ptr<const Detail::LifeToken> SceneNode::LifeToken() const {
    if (_life == nullptr) {
        _life = std::make_shared<Detail::LifeToken>();
        // A token first asked for after the node died starts out not alive.
        _life->alive = !_dead;
    }
    return _life;
}

void SceneNode::MarkGone() {
    // Runs again from the destructor when the node was marked dead earlier; the check makes each
    // node count once.
    if (!_dead) CountPlacementChange();
    _dead = true;
    if (_life != nullptr) _life->alive = false;
}

void SceneNode::SetActive(bool active) {
    if (_activeSelf == active || _dead) return;
    _activeSelf = active;
    MarkChanged();
    // Only _activeSelf is written here; ActiveInHierarchy() is left to the scene.
    _scene.RefreshHierarchy(*this);
}

SceneNode* SceneNode::Child(std::size_t index) const {
    if (index >= _children.size()) {
        throw std::out_of_range("SceneNode::Child: index " + std::to_string(index) + " of '" + _name +
                                "' with " + std::to_string(_children.size()) + " children");
    }
    return _children[index].get();
}

std::vector<SceneNode*> SceneNode::Children() const {
    std::vector<SceneNode*> children;
    children.reserve(_children.size());
    for (const auto& child : _children) children.push_back(child.get());
    return children;
}

std::size_t SceneNode::SiblingIndex() const {
    const std::size_t index = _scene.PlaceAmongSiblings(*this);
    // A place outside the sibling list is reported as 0, so 0 alone does not prove that the node
    // comes first.
    return index < _scene.SiblingsOf(*this).size() ? index : 0;
}

void SceneNode::SetSiblingIndex(std::size_t index) {
    auto& siblings = _scene.SiblingsOf(*this);
    const std::size_t from = SiblingIndex();
    // An index past the end means the last place. The list must hold at least this node, since
    // size() - 1 wraps around on an empty one.
    const std::size_t to = std::min(index, siblings.size() - 1);
    if (from < to) {
        // Moving B from 1 to 3 in A B C D rotates the range 1 to 3 left by one and gives A C D B.
        std::rotate(siblings.begin() + static_cast<std::ptrdiff_t>(from),
                    siblings.begin() + static_cast<std::ptrdiff_t>(from) + 1,
                    siblings.begin() + static_cast<std::ptrdiff_t>(to) + 1);
    } else if (to < from) {
        // The other way round, moving D from 3 to 1 in A B C D gives A D B C.
        std::rotate(siblings.begin() + static_cast<std::ptrdiff_t>(to),
                    siblings.begin() + static_cast<std::ptrdiff_t>(from),
                    siblings.begin() + static_cast<std::ptrdiff_t>(from) + 1);
    }
    _siblingHint = to;
    if (from != to && (WatchedAtOrBelow() || WatchedAbove())) CountPlacementChange();
    if (from != to && _parent != nullptr) _parent->MarkChildrenChanged();
}

void SceneNode::SetAsLastSibling() {
    SetSiblingIndex(_scene.SiblingsOf(*this).size() - 1);
}

bool SceneNode::IsDescendantOf(const SceneNode& ancestor) const {
    for (const SceneNode* node = _parent; node != nullptr; node = node->_parent) {
        if (node == &ancestor) return true;
    }
    return false;
}

bool SceneNode::WatchedAbove() const {
    for (const SceneNode* node = _parent; node != nullptr; node = node->_parent) {
        if (node->_placementWatched) return true;
    }
    return false;
}

bool SceneNode::WatchedAtOrBelow() const {
    auto watched = [](const SceneNode& node) { return node._placementWatched; };
    // Inactive nodes are searched too, so a watched node counts even while switched off.
    return VisitDepthFirst(true, watched);
}

void SceneNode::SetParent(SceneNode* newParent, bool worldPositionStays) {
    // Comes before every check, so naming the current parent again keeps the node's place among
    // its siblings.
    if (newParent == _parent) return;
    // A cycle would make the loops that climb _parent endless. All the checks throw before
    // anything is changed.
    if (newParent == this || (newParent != nullptr && newParent->IsDescendantOf(*this))) {
        throw std::invalid_argument("SceneNode::SetParent: '" + _name +
                                    "' cannot become a child of itself or of its own descendant");
    }
    if (newParent != nullptr && &newParent->_scene != &_scene) {
        throw std::invalid_argument("SceneNode::SetParent: the new parent belongs to another scene");
    }
    if (_dead || (newParent != nullptr && newParent->_dead)) {
        throw std::logic_error("SceneNode::SetParent: '" + _name + "' or its new parent was destroyed");
    }
    // The world pose under the old parent, worked out only when it is to be kept: each value walks up
    // the parents, and the board moves every tile it takes from the pool with worldPositionStays false.
    struct WorldPose {
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
    };
    std::optional<WorldPose> kept;
    if (worldPositionStays) kept = WorldPose{_transform.Position(), _transform.Rotation(), _transform.LossyScale()};

    // Where watched nodes sit changes when one is moved or one is above the node before or after.
    const bool watchedMoves = WatchedAtOrBelow() || WatchedAbove();
    std::unique_ptr<SceneNode> owned = _scene.Detach(*this);
    // Must precede WatchedAbove() and MarkChanged() below, which climb _parent and have to reach
    // the new ancestors.
    _parent = newParent;
    // The subtree moves along unchanged, so only the ancestors are asked again.
    if (watchedMoves || WatchedAbove()) CountPlacementChange();
    Scene::AppendSibling(newParent != nullptr ? newParent->_children : _scene._roots, std::move(owned));
    MarkChanged();  // under its new parent: it and its ancestors

    if (kept) {
        const Vector3 worldScale = kept->scale;
        _transform.SetPosition(kept->position);
        _transform.SetRotation(kept->rotation);
        const Vector3 parentScale =
            newParent != nullptr ? newParent->_transform.LossyScale() : Vector3::One();
        auto divide = [](float value, float by, float fallback) {
            return by != 0.0f ? value / by : fallback;
        };
        const Vector3 local = _transform.LocalScale();
        // Per axis, a kept world scale of 6 under a parent scale of 2 gives a local 3. Where the
        // parent scale is 0 no quotient exists, and the local value stays.
        _transform.SetLocalScale({divide(worldScale.x, parentScale.x, local.x),
                                  divide(worldScale.y, parentScale.y, local.y),
                                  divide(worldScale.z, parentScale.z, local.z)});
    }
    // Comes last, so the scene finds the node with its final parent and pose.
    _scene.RefreshHierarchy(*this);
}

RectTransform& SceneNode::AddRectTransform() {
    if (!_rectTransform) {
        const Vector3 local = _transform.LocalPosition();
        _rectTransform = std::make_unique<Platform::RectTransform>(*this);
        _transform.SetLocalPosition(local);  // keep the node where it stood
        MarkChanged();
    }
    return *_rectTransform;
}

std::vector<Component*> SceneNode::Components() const {
    std::vector<Component*> components;
    components.reserve(_components.size());
    // The raw pointers own nothing: one dangles once its component is freed.
    for (const auto& component : _components) components.push_back(component.get());
    return components;
}

Component& SceneNode::AttachComponent(std::unique_ptr<Component> component) {
    if (_dead) throw std::logic_error("SceneNode::AddComponent: the node '" + _name + "' was destroyed");
    Detail::CallbackScope scope;
    // Taken before the move below, which leaves the unique_ptr null.
    Component& attached = *component;
    attached._node = this;
    // A component added while its node is being destroyed carries the same flag from the start.
    attached._destroying = _destroying;
    _components.push_back(std::move(component));
    CountPlacementChange();
    MarkChanged();
    _scene.Register(attached);
    // By now the node owns the component and the scene has registered it, so code run on waking
    // can reach its node and be found by lookups.
    _scene.Wake(attached);
    return attached;
}

void Destroy(SceneNode* node) {
    if (node != nullptr) node->OwnerScene().RequestDestroy(*node);
}

void Destroy(Component* component) {
    // The scene is reached through the node, so a component without one is ignored like nullptr.
    if (component != nullptr && component->_node != nullptr)
        component->_node->OwnerScene().RequestDestroy(*component);
}

void DestroyImmediate(SceneNode* node) {
    // The caller's pointer is not reset and may dangle afterwards.
    if (node != nullptr) node->OwnerScene().DestroyNow(*node);
}

void DestroyImmediate(Component* component) {
    if (component != nullptr && component->_node != nullptr)
        component->_node->OwnerScene().DestroyNow(*component);
}

}  // namespace Platform
