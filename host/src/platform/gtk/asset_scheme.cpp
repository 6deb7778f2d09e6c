#include "asset_scheme.hpp"

#include <exception>
#include <string>

#include "page_origin.hpp"

namespace vantelo::platform {

namespace {

void fail(WebKitURISchemeRequest* request, const std::string& message) {
  GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, message.c_str());
  webkit_uri_scheme_request_finish_error(request, error);
  g_error_free(error);
}

// Content-Type goes into the header list as well: setting the headers
// replaces the separately set content type, and WebKit then refuses
// style sheets and module scripts.
void respond(WebKitURISchemeRequest* request, assets::ServedAsset asset) {
  const auto length = static_cast<gint64>(asset.body.size());
  auto* holder = new std::string(std::move(asset.body));
  GBytes* bytes = g_bytes_new_with_free_func(
      holder->data(), holder->size(), [](gpointer data) { delete static_cast<std::string*>(data); },
      holder);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  g_bytes_unref(bytes);

  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, length);
  g_object_unref(stream);
  webkit_uri_scheme_response_set_status(response, 200, nullptr);
  webkit_uri_scheme_response_set_content_type(response, asset.contentType.c_str());
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Content-Type", asset.contentType.c_str());
  soup_message_headers_append(headers, "Content-Security-Policy",
                              std::string(kContentSecurityPolicy).c_str());
  soup_message_headers_append(headers, "X-Content-Type-Options", "nosniff");
  soup_message_headers_append(headers, "Cache-Control", "no-cache");
  webkit_uri_scheme_response_set_http_headers(response, headers);
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
}

void onRequest(WebKitURISchemeRequest* request, gpointer data) {
  const auto& table = *static_cast<const assets::AssetTable*>(data);
  const std::string uri = webkit_uri_scheme_request_get_uri(request);
  if (!isOwnPage(uri)) {
    fail(request, "Unknown page origin: " + uri);
    return;
  }
  try {
    auto asset = table.serve(webkit_uri_scheme_request_get_path(request));
    if (!asset) {
      fail(request, "The interface is not embedded in this build");
      return;
    }
    respond(request, std::move(*asset));
  } catch (const std::exception& error) {
    fail(request, error.what());
  }
}

}  // namespace

void registerAssetScheme(WebKitWebContext* context, const assets::AssetTable& assets) {
  const std::string scheme(kScheme);
  webkit_web_context_register_uri_scheme(context, scheme.c_str(), onRequest,
                                         const_cast<assets::AssetTable*>(&assets), nullptr);
  // The interface is served only from the executable, so its origin is as
  // trustworthy as a local file: a secure context gives it the clipboard and
  // crypto.randomUUID, which insecure origins lack.
  webkit_security_manager_register_uri_scheme_as_secure(
      webkit_web_context_get_security_manager(context), scheme.c_str());
}

}  // namespace vantelo::platform
