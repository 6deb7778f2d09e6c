/*
 * Drives the bridge dispatcher through a fresh BridgeFixture per test. It checks the refusal
 * messages for commands outside a window's permission set, for unknown windows, for unsupported
 * families and for window-only commands. It also covers the greet, dialog, app, path and opener
 * commands. Each invoke returns a reply carrying ok, value, error and logs. The dialog test points
 * the context's dialogStub at a file it rewrites between calls, so each dialog.open answer follows
 * the file's contents at that moment.
 */
#include "bridge/dispatcher.hpp"

#include <gtest/gtest.h>

#include "bridge/app_commands.hpp"
#include "support/bridge_fixture.hpp"

namespace vantelo::bridge {
namespace {

using testing::BridgeFixture;

TEST(Dispatcher, RefusesWhatThePermissionSetLacksAndNamesIt) {
  BridgeFixture bridge;
  auto reply = bridge.invoke("shell.execute", {{"program", "rm"}});
  EXPECT_FALSE(reply.ok);
  EXPECT_EQ(reply.error, "Command shell.execute is not allowed for window main");
  // A refused command still leaves exactly one log entry.
  ASSERT_EQ(reply.logs.size(), 1u);

  // The third argument names the calling window; for an unknown name the error names the window
  // rather than the command.
  reply = bridge.invoke("greet", {{"name", "x"}}, "settings");
  EXPECT_EQ(reply.error, "Unknown window: settings");
}

TEST(Dispatcher, MenusTrayImagesAndResourcesAnswerNotSupported) {
  BridgeFixture bridge;
  // Each of these command families must fail with a message containing "not supported".
  for (const char* cmd : {"menu.new", "tray.new", "image.fromBytes", "resources.close"}) {
    const auto reply = bridge.invoke(cmd);
    EXPECT_FALSE(reply.ok);
    EXPECT_NE(reply.error.find("not supported"), std::string::npos) << cmd;
  }
}

TEST(Dispatcher, WindowCommandsNeedAWindow) {
  BridgeFixture bridge;
  // In the fixture's mode there is no window, so window commands fail with this fixed message.
  const auto reply = bridge.invoke("window.setSize", {{"width", 800}, {"height", 600}});
  EXPECT_EQ(reply.error, "window.setSize is not available in this mode");
}

TEST(NativeCommands, GreetAnswersWithTheNameAndAFixedSentence) {
  BridgeFixture bridge;
  EXPECT_EQ(bridge.invoke("greet", {{"name", "Ada"}}).value, boost::json::value(greeting("Ada")));
  EXPECT_EQ(greeting("Ada"), "Hello, Ada! This greeting comes from Vantelo's native side.");
  // An empty name is accepted and simply leaves the name blank in the sentence; a missing name is
  // an argument error.
  const auto empty = bridge.invoke("greet", {{"name", ""}});
  ASSERT_TRUE(empty.ok);
  EXPECT_TRUE(empty.value.as_string().starts_with("Hello, !"));
  const auto missing = bridge.invoke("greet");
  EXPECT_EQ(missing.error, "Invalid argument 'name' for greet: expected text");
}

// Only the host's own dialogs widen the scope: the page cannot grant itself
// the whole disk.
TEST(NativeCommands, AllowPathIsRefusedAndTheScopeStaysAsItWas) {
  BridgeFixture bridge;
  testing::writeFile(bridge.outside() / "page.json", "{}");
  const boost::json::object read{{"path", (bridge.outside() / "page.json").native()}};
  // Both the filesystem root and the outside folder are refused. The reads below then confirm that
  // neither path became readable.
  for (const auto& path : {std::string("/"), bridge.outside().native()}) {
    const auto reply = bridge.invoke("allow_path", {{"path", path}});
    EXPECT_EQ(reply.error, "Command allow_path is not allowed for window main") << path;
  }
  EXPECT_FALSE(bridge.invoke("fs.readTextFile", read).ok);
  EXPECT_FALSE(bridge.invoke("fs.readTextFile", {{"path", "/etc/hostname"}}).ok);
}

TEST(DialogStub, IsReadOnEveryCallAndPickedFoldersJoinTheScope) {
  BridgeFixture bridge;
  const auto stub = bridge.home() / "dialogs.json";
  bridge.context().dialogStub = stub;
  testing::writeFile(bridge.outside() / "page.json", "{}");
  const boost::json::object read{{"path", (bridge.outside() / "page.json").native()}};

  // A null "open" means the dialog was cancelled: the value is null and the outside file stays
  // unreadable.
  testing::writeFile(stub, R"({"open": null})");
  EXPECT_EQ(bridge.invoke("dialog.open", {{"directory", true}}).value, nullptr);
  EXPECT_FALSE(bridge.invoke("fs.readTextFile", read).ok);

  // Once the stub returns the outside folder, that folder joins the scope, and the same read now
  // succeeds.
  testing::writeFile(
      stub, boost::json::serialize(boost::json::object{{"open", bridge.outside().native()}}));
  EXPECT_EQ(bridge.invoke("dialog.open", {{"directory", true}}).value,
            boost::json::value(bridge.outside().native()));
  EXPECT_EQ(bridge.invoke("fs.readTextFile", read).value, "{}");

  // A stub that is not valid JSON makes dialog.open fail instead of answering.
  testing::writeFile(stub, "not json");
  EXPECT_FALSE(bridge.invoke("dialog.open", {{"directory", true}}).ok);
}

TEST(AppCommands, IdentityAndPathQueries) {
  BridgeFixture bridge;
  EXPECT_EQ(bridge.invoke("app.name").value, "Vantelo");
  EXPECT_EQ(bridge.invoke("app.version").value, "0.1.1");
  EXPECT_EQ(bridge.invoke("app.identifier").value, "com.brask.vantelo");
  // "appData" maps to the fixture's application data folder; an unknown name is reported by name.
  EXPECT_EQ(bridge.invoke("path.resolveDirectory", {{"directory", "appData"}}).value,
            boost::json::value(bridge.appData().native()));
  EXPECT_EQ(bridge.invoke("path.resolveDirectory", {{"directory", "nowhere"}}).error,
            "Unknown base directory: nowhere");
  // Joining "/a" and "b/../c" normalises the ".." away, giving "/a/c".
  EXPECT_EQ(bridge.invoke("path.join", {{"parts", {"/a", "b/../c"}}}).value, "/a/c");
}

TEST(OpenerCommands, OnlyWebMailAndPhoneLinksReachTheSystemHandler) {
  BridgeFixture bridge;
  for (const char* url : {"https://example.org/x", "http://a.b", "mailto:a@b.c", "tel:+123"}) {
    EXPECT_TRUE(bridge.invoke("opener.openUrl", {{"url", url}}).ok) << url;
  }
  for (const char* url :
       {"file:///etc/passwd", "javascript:alert(1)", "vantelo://app/x", "ftp://a"}) {
    EXPECT_FALSE(bridge.invoke("opener.openUrl", {{"url", url}}).ok) << url;
  }
  // Only the four accepted URLs reach the handler; the refused ones are never recorded.
  EXPECT_EQ(bridge.openedUris.size(), 4u);
}

}  // namespace
}  // namespace vantelo::bridge
