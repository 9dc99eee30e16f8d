// A display server that takes every connection and never answers: no
// connection setup, no reply, nothing read, nothing closed. It listens on the
// loopback at a TCP port that the system chose, prints the DISPLAY that names
// it (127.0.0.1:N, the port being 6000 + N) and runs until it is ended.
//
// Usage: silent_display
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

int main() {
  int listener = socket(AF_INET, SOCK_STREAM, 0);
  if (listener < 0) return 2;
  // X counts its displays from port 6000; a port below that names none.
  for (int tries = 0;; ++tries) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      return 2;
    int port = ntohs(address.sin_port);
    if (port > 6000) {
      if (listen(listener, 16) != 0) return 2;
      std::printf("127.0.0.1:%d\n", port - 6000);
      std::fflush(stdout);
      break;
    }
    if (tries == 100) return 2;
    close(listener);
    listener = socket(AF_INET, SOCK_STREAM, 0);
  }
  // Held open, so that a client sees a live connection that stays silent.
  std::vector<int> connections;
  for (;;) {
    int connection = accept(listener, nullptr, nullptr);
    if (connection >= 0) connections.push_back(connection);
  }
}
