// Per-object fields that exercise templates store on the clips themselves
// (home position, home transform, link partner, ...). Other templates and
// the automation `dump` read them by name.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <variant>

#include "stage/Geometry.h"

namespace tally::stage {

class Node;

using FieldValue =
    std::variant<std::monostate, bool, int, double, std::string, Point, Matrix, std::weak_ptr<Node>>;

class Fields {
public:
    bool has(const std::string& name) const { return values_.count(name) != 0; }
    void set(const std::string& name, FieldValue v) { values_[name] = std::move(v); }
    void erase(const std::string& name) { values_.erase(name); }
    const FieldValue* find(const std::string& name) const {
        auto it = values_.find(name);
        return it == values_.end() ? nullptr : &it->second;
    }
    template <class T>
    T get(const std::string& name, T fallback = T{}) const {
        if (auto* v = find(name))
            if (auto* t = std::get_if<T>(v)) return *t;
        return fallback;
    }
    std::shared_ptr<Node> node(const std::string& name) const {
        if (auto* v = find(name))
            if (auto* w = std::get_if<std::weak_ptr<Node>>(v)) return w->lock();
        return nullptr;
    }
    const std::map<std::string, FieldValue>& all() const { return values_; }

private:
    std::map<std::string, FieldValue> values_;
};

}  // namespace tally::stage
