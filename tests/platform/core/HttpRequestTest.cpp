#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "platform/core/HttpRequest.h"

namespace {

// cpp-httplib writes requests with plain send(), the write below. Once a request has been made, such a
// write into a socket whose peer has gone (a server that closed, or a fetch cancelled by shutting its
// socket down) must fail with EPIPE: under SIGPIPE's default action it would end the game instead.
TEST(HttpRequest, AWriteToAClosedPeerFailsInsteadOfEndingTheProcess) {
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigaction(SIGPIPE, &byDefault, nullptr);
    (void)Platform::HttpGet("http://127.0.0.1:9/", 1024, std::chrono::milliseconds(500));

    int ends[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
    close(ends[1]);
    const char byte = 'x';
    errno = 0;
    EXPECT_EQ(send(ends[0], &byte, 1, 0), -1);
    EXPECT_EQ(errno, EPIPE);
    close(ends[0]);
}

}  // namespace
