// LineRenderer: a polyline drawn through its points, in world coordinates or in its node's local space,
// with a width and a colour blended from the start of the line to its end. Drawn only while enabled and
// active. Depends on Component.h, Material.h.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/render/Material.h"

namespace Platform {

// A polyline in the world.
class LineRenderer : public Behaviour {
public:
    [[nodiscard]] std::size_t PositionCount() const { return _positions.size(); }
    // Grows with points at the origin or drops points from the end.
    void SetPositionCount(std::size_t count) { _positions.resize(count); }
    // Throws std::out_of_range past the last point.
    [[nodiscard]] Vector3 GetPosition(std::size_t index) const { return _positions.at(index); }
    void SetPosition(std::size_t index, Vector3 position) { _positions.at(index) = position; }
    void SetPositions(std::span<const Vector3> positions) {
        _positions.assign(positions.begin(), positions.end());
    }
    [[nodiscard]] const std::vector<Vector3>& Positions() const { return _positions; }

    // True: the points are world positions; false: local to the node.
    [[nodiscard]] bool UseWorldSpace() const { return _useWorldSpace; }
    void SetUseWorldSpace(bool world) { _useWorldSpace = world; }
    // Joins the last point back to the first.
    [[nodiscard]] bool Loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }
    // World units.
    [[nodiscard]] float StartWidth() const { return _startWidth; }
    void SetStartWidth(float width) { _startWidth = width; }
    [[nodiscard]] float EndWidth() const { return _endWidth; }
    void SetEndWidth(float width) { _endWidth = width; }
    void SetWidth(float width) { _startWidth = _endWidth = width; }
    [[nodiscard]] Color StartColor() const { return _startColor; }
    void SetStartColor(Color color) { _startColor = color; }
    [[nodiscard]] Color EndColor() const { return _endColor; }
    void SetEndColor(Color color) { _endColor = color; }
    [[nodiscard]] int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) {
        if (order == _sortingOrder) return;
        _sortingOrder = order;
        MarkDrawChanged();
    }
    [[nodiscard]] const std::shared_ptr<Material>& SharedMaterial() const { return _material; }
    void SetSharedMaterial(std::shared_ptr<Material> material) { _material = std::move(material); }

private:
    std::vector<Vector3> _positions;
    bool _useWorldSpace = true;
    bool _loop = false;
    float _startWidth = 0.1f;  // world units
    float _endWidth = 0.1f;    // world units
    Color _startColor = Color::White();
    Color _endColor = Color::White();
    int _sortingOrder = 0;
    std::shared_ptr<Material> _material;
};

}  // namespace Platform
