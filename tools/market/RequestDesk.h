#pragma once
namespace loopback {
class RequestDesk {};
}
