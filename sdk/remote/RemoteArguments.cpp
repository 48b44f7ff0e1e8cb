/*
 * Gathers the file path and the pairs in one pass over the arguments, then loads at most one file
 * and applies the pairs. If the path is given more than once, the last one counts.
 */
#include "sdk/remote/RemoteArguments.h"

#include "engine/core/Log.h"

namespace quiver::sdk {
namespace {

// Matches "--name value" (consuming the next argument) or "--name=value". Advances i past what it used.
bool TakeOption(const std::vector<std::string>& args, size_t& i, std::string_view name, std::string& value) {
  const std::string_view arg = args[i];
  if (arg == name) {
    if (i + 1 >= args.size()) {
      Log::Warning(name, " needs a value after it; ignored.");
      return false;
    }
    value = args[++i];
    return true;
  }
  // The "=" check keeps "--remote-config=x" from matching "--remote", whose next character there
  // is "-".
  if (arg.size() > name.size() && arg.substr(0, name.size()) == name && arg[name.size()] == '=') {
    value = std::string{arg.substr(name.size() + 1)};
    return true;
  }
  return false;
}

}  // namespace

void LoadRemoteStoreFromStartup(RemoteStore& store, const std::vector<std::string>& args, const std::string& dataDir) {
  std::string filePath;
  std::vector<std::string> pairs;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string value;
    if (TakeOption(args, i, REMOTE_CONFIG_FLAG, value)) {
      filePath = value;
    } else if (TakeOption(args, i, REMOTE_FLAG, value)) {
      pairs.push_back(value);
    }
  }
  if (!filePath.empty()) {
    store.LoadFile(filePath, /*required=*/true);
  } else if (!dataDir.empty()) {
    store.LoadFile(dataDir + "/" + std::string{REMOTE_CONFIG_FILE_NAME}, /*required=*/false);
  }
  // Applied after the file, wherever the pairs stood among the arguments, and in the order given.
  for (const std::string& pair : pairs) store.ApplyCommandLinePair(pair);
}

}  // namespace quiver::sdk
