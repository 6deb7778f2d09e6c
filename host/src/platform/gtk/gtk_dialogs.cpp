/*
 * Registers the five async bridge commands dialog.open, dialog.save, dialog.ask, dialog.confirm
 * and dialog.message. Each call wraps its reply in a heap PendingDialog. When a dialog stub is
 * configured, the stub answers at once. Otherwise a modal native file chooser or GTK message
 * dialog is shown. Its response handler takes ownership of the PendingDialog (or the MessageBox
 * holding it), answers through it and frees it. Answers are a path string, an array of paths, null
 * on cancel, a boolean for ask and confirm, and always null for message.
 */
#include "gtk_dialogs.hpp"

#include <filesystem>
#include <memory>
#include <string>

#include "bridge/dialog_answers.hpp"

namespace vantelo::platform {

namespace {

using Json = boost::json::value;
using Context = std::shared_ptr<const bridge::HostContext>;

// Keeps the reply callback alive until the dialog answers.
struct PendingDialog {
  // Called once per answer, with either a success or a failure.
  bridge::ReplyFn reply;
  Context context;
  // True for open and save, whose answers carry paths that must be granted to the scope.
  bool grantsPaths;

  // Grants before replying. If the grant throws, the page gets a failure carrying its message
  // instead of the paths.
  void answer(Json value) {
    try {
      if (grantsPaths) bridge::grantChosenPaths(*context->scope, value);
      reply(bridge::Reply::success(std::move(value)));
    } catch (const std::exception& error) {
      reply(bridge::Reply::failure(error.what()));
    }
  }
};

// Takes a g_malloc'd string, copies it and frees it. A null pointer becomes an empty string, so a
// single-file chooser with nothing chosen answers "".
std::string owned(char* text) {
  std::string result = text ? text : "";
  g_free(text);
  return result;
}

// With one file the answer is a plain string; with several it is an array. `owned` frees each list
// item's string, so only the list cells are left for g_slist_free.
Json chosenPaths(GtkFileChooser* chooser, bool multiple) {
  if (!multiple) return Json(owned(gtk_file_chooser_get_filename(chooser)));
  boost::json::array paths;
  GSList* files = gtk_file_chooser_get_filenames(chooser);
  for (GSList* item = files; item != nullptr; item = item->next) {
    paths.emplace_back(owned(static_cast<char*>(item->data)));
  }
  g_slist_free(files);
  return paths;
}

// Takes back the PendingDialog released in showChooser. Any response other than accept, including
// closing the dialog, answers null. The unref drops the reference that gtk_file_chooser_native_new
// returned.
void onChooserResponse(GtkNativeDialog* dialog, gint response, gpointer data) {
  std::unique_ptr<PendingDialog> pending(static_cast<PendingDialog*>(data));
  auto* chooser = GTK_FILE_CHOOSER(dialog);
  const bool multiple = gtk_file_chooser_get_select_multiple(chooser);
  pending->answer(response == GTK_RESPONSE_ACCEPT ? chosenPaths(chooser, multiple) : Json(nullptr));
  g_object_unref(dialog);
}

// Ownership of `pending` passes to the response signal here; onChooserResponse deletes it.
void showChooser(GtkFileChooserNative* dialog, std::unique_ptr<PendingDialog> pending) {
  g_signal_connect(dialog, "response", G_CALLBACK(onChooserResponse), pending.release());
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
}

// Reads an optional `filters` array of {name, extensions} records. A missing or non-array value
// adds nothing, non-object entries are skipped and non-string extensions are ignored. For example,
// {"name":"Text","extensions":["md","txt"]} becomes one filter matching *.md and *.txt.
void addSaveFilters(GtkFileChooser* chooser, const bridge::Call& call) {
  const auto* filters = call.args.if_contains("filters");
  if (filters == nullptr || !filters->is_array()) return;
  for (const auto& entry : filters->get_array()) {
    const auto* record = entry.if_object();
    if (record == nullptr) continue;
    GtkFileFilter* filter = gtk_file_filter_new();
    if (const auto* name = record->if_contains("name"); name && name->is_string()) {
      gtk_file_filter_set_name(filter, name->get_string().c_str());
    }
    if (const auto* extensions = record->if_contains("extensions");
        extensions && extensions->is_array()) {
      for (const auto& extension : extensions->get_array()) {
        if (extension.is_string()) {
          gtk_file_filter_add_pattern(filter, ("*." + std::string(extension.get_string())).c_str());
        }
      }
    }
    gtk_file_chooser_add_filter(chooser, filter);
  }
}

// `directory` switches the chooser to folder selection and changes the default title. `multiple`
// allows several selections, which makes the answer an array.
void openPicker(MainWindow& window, bridge::Call& call, std::unique_ptr<PendingDialog> pending) {
  const bool directory = bridge::boolArg(call, "directory", false);
  const auto title =
      bridge::optionalTextArg(call, "title", directory ? "Open Folder" : "Open File");
  // Arguments are read before the dialog exists: a bad one must not leak it.
  const bool multiple = bridge::boolArg(call, "multiple", false);
  GtkFileChooserNative* dialog = gtk_file_chooser_native_new(
      title.c_str(), window.window(),
      directory ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER : GTK_FILE_CHOOSER_ACTION_OPEN, nullptr,
      nullptr);
  gtk_file_chooser_set_select_multiple(GTK_FILE_CHOOSER(dialog), multiple);
  showChooser(dialog, std::move(pending));
}

// Asks before replacing an existing file. A defaultPath of "/home/a/notes.md" opens in /home/a
// with the name notes.md. A relative "notes.md" only sets the name.
void savePicker(MainWindow& window, bridge::Call& call, std::unique_ptr<PendingDialog> pending) {
  const auto title = bridge::optionalTextArg(call, "title", "Save File");
  // Read before the dialog exists: a bad argument must not leak it.
  const auto suggested = bridge::optionalTextArg(call, "defaultPath");
  GtkFileChooserNative* dialog = gtk_file_chooser_native_new(
      title.c_str(), window.window(), GTK_FILE_CHOOSER_ACTION_SAVE, nullptr, nullptr);
  auto* chooser = GTK_FILE_CHOOSER(dialog);
  gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
  if (!suggested.empty()) {
    const std::filesystem::path path(suggested);
    if (path.is_absolute() && path.has_parent_path()) {
      gtk_file_chooser_set_current_folder(chooser, path.parent_path().c_str());
    }
    gtk_file_chooser_set_current_name(chooser, path.filename().c_str());
  }
  addSaveFilters(chooser, call);
  showChooser(dialog, std::move(pending));
}

// An explicit kind of "warning" or "error" wins. Otherwise message boxes are informational and
// ask/confirm boxes are questions.
GtkMessageType messageType(const bridge::Call& call, std::string_view kind) {
  const auto level = bridge::optionalTextArg(call, "kind");
  if (level == "warning") return GTK_MESSAGE_WARNING;
  if (level == "error") return GTK_MESSAGE_ERROR;
  return kind == "message" ? GTK_MESSAGE_INFO : GTK_MESSAGE_QUESTION;
}

// Pairs the reply with whether the button pressed is irrelevant, as it is for message boxes.
struct MessageBox {
  std::unique_ptr<PendingDialog> pending;
  bool informational;
};

// Only Yes or OK count as true, so No, Cancel or closing the box answers false for ask and
// confirm.
void onMessageResponse(GtkDialog* dialog, gint response, gpointer data) {
  std::unique_ptr<MessageBox> box(static_cast<MessageBox*>(data));
  const bool yes = response == GTK_RESPONSE_YES || response == GTK_RESPONSE_OK;
  box->pending->answer(box->informational ? Json(nullptr) : Json(yes));
  gtk_widget_destroy(GTK_WIDGET(dialog));
}

void messageBox(MainWindow& window, bridge::Call& call, std::string_view kind,
                std::unique_ptr<PendingDialog> pending) {
  // ask shows Yes/No, confirm shows OK/Cancel, and message shows a single OK.
  const GtkButtonsType buttons = kind == "ask"       ? GTK_BUTTONS_YES_NO
                                 : kind == "confirm" ? GTK_BUTTONS_OK_CANCEL
                                                     : GTK_BUTTONS_OK;
  // Arguments are read before the dialog exists: a bad one must not leak it.
  const auto message = bridge::textArg(call, "message");
  const auto title = bridge::optionalTextArg(call, "title", "Vantelo");
  const GtkMessageType type = messageType(call, kind);
  GtkWidget* dialog = gtk_message_dialog_new(window.window(), GTK_DIALOG_MODAL, type, buttons, "%s",
                                             message.c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), title.c_str());
  // Freed by onMessageResponse when the dialog answers.
  auto* box = new MessageBox{std::move(pending), kind == "message"};
  g_signal_connect(dialog, "response", G_CALLBACK(onMessageResponse), box);
  gtk_widget_show(dialog);
}

}  // namespace

// The lambda captures `window` by reference, so the window must outlive these commands. `kind`
// views a string literal, which lives for the whole program.
void registerDialogCommands(bridge::Dispatcher& dispatcher, MainWindow& window, Context context) {
  for (const std::string_view kind : {"open", "save", "ask", "confirm", "message"}) {
    const bool picker = kind == "open" || kind == "save";
    dispatcher.add("dialog." + std::string(kind),
                   bridge::Command{
                       bridge::Execution::Async,
                       {},
                       [&window, context, kind, picker](bridge::Call& call, bridge::ReplyFn reply) {
                         auto pending = std::make_unique<PendingDialog>(
                             PendingDialog{std::move(reply), context, picker});
                         // A stub answers without showing anything. For open and save its answer
                         // still passes through the path grant.
                         if (context->dialogStub) {
                           pending->answer(bridge::stubAnswer(*context->dialogStub, kind));
                         } else if (kind == "open") {
                           openPicker(window, call, std::move(pending));
                         } else if (kind == "save") {
                           savePicker(window, call, std::move(pending));
                         } else {
                           messageBox(window, call, kind, std::move(pending));
                         }
                       },
                       {},
                       {}});
  }
}

}  // namespace vantelo::platform
