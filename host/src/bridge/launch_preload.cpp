#include "launch_preload.hpp"

namespace vantelo::bridge {

void preloadLaunchVault(Dispatcher& dispatcher, const HostContext& context,
                        const std::string& window) {
  if (!context.launchPath) return;
  // The interface's own calls on the folder are queued behind these (calls
  // on one folder keep their order) and find the manifest parsed and its
  // lists serialised.
  for (const char* command : {"vault.loadVaultInfo", "vault.loadVaultPages",
                              "vault.loadVaultFolders", "vault.loadVaultTrash"}) {
    dispatcher.dispatch(window, command,
                        boost::json::object{{"vaultPath", context.launchPath->native()}},
                        [](const Reply&) {});
  }
}

}  // namespace vantelo::bridge
