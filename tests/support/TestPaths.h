#pragma once

#include <string>

namespace kvtest {

// The source tree's asset folder.
std::string assetDir();
// The build tree (where the karvost and karvost-server programs are).
std::string binaryDir();
// A new empty folder below the system's temporary folder, removed when the process ends.
std::string makeTempDir(const std::string& prefix = "karvost-test");

}  // namespace kvtest
