#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "platform/file_descriptor.h"
#include "platform/linux/helpers/web_view/connection_rules.h"

namespace helpers {

// The one way from a web engine to the network: a SOCKS5 proxy on loopback that resolves each name itself and
// connects only where passageTo() lets a page connect. Works on threads of its own. Connections that are open
// when this object goes away last until one of their ends or the process ends.
class FilterProxy {
 public:
  // Returns a connection to the endpoint through the user's own proxy: none where it is to be reached
  // directly, an invalid descriptor if the proxy can't be reached or refuses. Called on any thread.
  using UsersProxy = std::function<std::optional<platform::FileDescriptor>(const Endpoint&)>;

  explicit FilterProxy(UsersProxy usersProxy = {});
  ~FilterProxy();
  FilterProxy(const FilterProxy&) = delete;
  FilterProxy& operator=(const FilterProxy&) = delete;

  // socks5://USER:PASSWORD@127.0.0.1:PORT; empty if no socket or thread can be had. Connections of other
  // users are closed unread; the password, which changes with each object, keeps out what else runs as this
  // one.
  [[nodiscard]] const std::string& address() const { return address_; }

  // The origin of the page that is loaded from now on; none: no page's. It is connected to wherever it is,
  // and from its first connection on only at the address of that one, so that its name can't be given to
  // another. Connections made side by side count on one answer of the resolver.
  void setOrigin(std::optional<Endpoint> origin);

 private:
  struct Shared;

  void listen();
  void acceptUntilStopped();

  std::shared_ptr<Shared> shared_;
  platform::FileDescriptor listener_;
  platform::FileDescriptor stop_;
  std::string address_;
  std::thread thread_;
};

}  // namespace helpers
