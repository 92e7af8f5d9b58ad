#pragma once

#include <string>

namespace kvs {

// Where the programs' data lies and which version they are. An installed tree and the build tree
// have the same shape: the programs one folder below the top, the data in share/karvost/ (the build
// tree's links to the source tree's folders), so the data is found from the running program's own
// location first, then at the install prefix it was built for.
class InstallLayout {
  public:
    // The project's one version number, "0.1.0".
    static std::string version();
    // share/karvost/ of the tree the running program lies in, else of its install prefix; empty
    // when neither exists.
    static std::string dataDir();
    // The client's assets and the chat server's template and plugins, below dataDir(); empty with no
    // data folder.
    static std::string assetDir();
    static std::string chatFilesDir();

  private:
    static std::string dataDirFor(const std::string& program);
};

}  // namespace kvs
