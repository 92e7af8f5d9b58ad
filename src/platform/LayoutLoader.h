#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace kv {

class BehaviourRegistry;
class Node;
class Resources;
class Scene;

// A layout file that could not be built: the file, the line and what is wrong.
struct LayoutError {
    std::string file;
    int line = 0;
    std::string message;
    std::string describe() const;  // "file:line: message"
};

// Builds nodes from the XML layout format (the screen layout and the row templates). See
// assets/layouts/FORMAT.md for the format.
class LayoutLoader {
public:
    LayoutLoader(const Resources& resources, const BehaviourRegistry& registry);
    ~LayoutLoader();

    // Builds the file's nodes as a detached tree (behaviours attached, not yet created). Its root
    // is the file's single top <node>.
    std::unique_ptr<Node> build(const std::string& file, LayoutError* error) const;
    std::unique_ptr<Node> buildFromText(const std::string& xml, const std::string& fileName, LayoutError* error) const;
    // The template at a resource path ("Prefabs/X"), put under `parent` and created; null when it
    // cannot be built (logged with the file, line and reason). Each template is built once into a
    // prototype that is never in a scene; every row is a clone of it (Node::clone).
    Node* instantiate(const std::string& prefabPath, Node& parent) const;
    // Loads the screen layout file under the scene root (its top node's children become the
    // root's children; its behaviours get onCreate once all are in place).
    bool loadScreen(Scene& scene, const std::string& file, LayoutError* error) const;

private:
    struct ParsedFile;
    std::shared_ptr<const ParsedFile> parse(std::string xml, const std::string& fileName) const;
    std::unique_ptr<Node> buildFrom(const ParsedFile& parsed, const std::string& fileName, LayoutError* error) const;
    // The built template of a resource path; null (logged) when there is none or it does not build.
    const Node* prototype(const std::string& prefabPath) const;

    const Resources& m_resources;
    const BehaviourRegistry& m_registry;
    // Files do not change while the program runs; the loader is used on the main thread only.
    mutable std::map<std::string, std::shared_ptr<const ParsedFile>> m_cache;
    // By resource path, so that a row costs neither a look at the disk nor a walk of the XML. A
    // template that failed is tried again the next time.
    mutable std::map<std::string, std::unique_ptr<const Node>, std::less<>> m_prototypes;
};

}  // namespace kv
