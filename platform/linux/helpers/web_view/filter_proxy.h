#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "platform/file_descriptor.h"
#include "platform/linux/helpers/web_view/connection_rules.h"

namespace helpers {

// The web engine's only access to the network: a SOCKS5 proxy on the loopback interface that resolves names
// itself and connects only where accessTo() permits. Runs on its own threads. Connections that are open at
// the destruction of this object last until one end closes or the process ends.
class FilterProxy {
 public:
  // Returns a connection to the endpoint through the user's own proxy; nullopt if the endpoint is to be
  // reached directly; an invalid descriptor if the proxy cannot be reached or refuses. Called on any thread.
  using UserProxy = std::function<std::optional<platform::FileDescriptor>(const Endpoint&)>;

  explicit FilterProxy(UserProxy userProxy = {});
  ~FilterProxy();
  FilterProxy(const FilterProxy&) = delete;
  FilterProxy& operator=(const FilterProxy&) = delete;

  // Returns socks5://USER:PASSWORD@127.0.0.1:PORT; empty if no socket or thread is available. Closes
  // connections of other users without reading from them. The random password, new for each object, excludes
  // other programs of this user.
  [[nodiscard]] const std::string& address() const { return address_; }

  // Sets the origin of the page to be loaded; nullopt for none. The first connection to the origin may go to
  // any address; later ones may go only to that address, as protection against DNS rebinding. Connections
  // made in parallel with the first one use the same answer of the resolver. Thread-safe.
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
