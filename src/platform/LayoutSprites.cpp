/*
 * Walks a layout's XML depth first, following includes into their template files, and gathers the
 * sprite names of images under active nodes. Walk::file opens a document and passes its top node
 * to Walk::node, which recurses and calls file again for each usable include. Nothing is logged or
 * thrown here for a bad file; its part is left out.
 */
#include "platform/LayoutSprites.h"

#include <algorithm>
#include <optional>

#include <pugixml.hpp>

#include "platform/Resources.h"

namespace kv {

namespace {

// Templates include each other no deeper than the loader allows.
constexpr int kMaxDepth = 8;

// Meant for one run, since `sprites` keeps growing over the calls.
class Walk {
public:
    Walk(const Resources& resources, const std::map<std::string, bool>& shown) : m_resources(resources), m_shown(shown)
    {
    }

    // `include` points into the including file's document, which stays alive in the caller's frame
    // during this call.
    void file(const std::string& path, const pugi::xml_node* include, int depth)
    {
        if (depth > kMaxDepth) return;
        pugi::xml_document document;
        if (!document.load_file(path.c_str())) return;
        pugi::xml_node root = document.child("layout").child("node");
        if (root) node(root, include, depth);
    }

    std::vector<std::string> sprites;

private:
    // `include`: the element that put this node here, whose name and active state win.
    void node(const pugi::xml_node& element, const pugi::xml_node* include, int depth)
    {
        std::string name = element.attribute("name").value();
        pugi::xml_attribute active = element.attribute("active");
        if (include) {
            if (auto a = include->attribute("name")) name = a.value();
            if (auto a = include->attribute("active")) active = a;
        }
        // Looked up after the include has had its say on the name. An inactive node ends its whole
        // branch, so a name forced on below it is not reached.
        if (auto forced = m_shown.find(name); forced != m_shown.end()) {
            if (!forced->second) return;
        } else if (active && !active.as_bool()) {
            return;
        }
        for (auto child : element.children()) {
            std::string_view kind = child.name();
            if (kind == "node") {
                // Null, because an include's overrides apply to the template's top node alone.
                node(child, nullptr, depth);
            } else if (kind == "include") {
                std::string prefab = child.attribute("prefab").value();
                auto path = Resources::isSafePath(prefab) ? m_resources.prefab(prefab) : std::nullopt;
                if (path) file(*path, &child, depth + 1);
            } else if (kind == "image") {
                std::string sprite = child.attribute("sprite").value();
                if (!sprite.empty() && std::find(sprites.begin(), sprites.end(), sprite) == sprites.end())
                    sprites.push_back(sprite);
            }
        }
    }

    const Resources& m_resources;
    const std::map<std::string, bool>& m_shown;
};

}  // namespace

std::vector<std::string> LayoutSprites::shown(const Resources& resources, const std::string& file,
                                              const std::map<std::string, bool>& shown)
{
    Walk walk(resources, shown);
    walk.file(file, nullptr, 0);
    // A member is not moved out by a plain return, so without std::move the list would be copied.
    return std::move(walk.sprites);
}

}  // namespace kv
