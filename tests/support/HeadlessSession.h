#pragma once
// The toolkit on a fresh headless backend for one test, with a robot to drive
// it; the toolkit is shut down again with the session.
#include "Forms.h"
#include "HeadlessBackend.h"
#include "Robot.h"

#include <memory>

class HeadlessSession {
  public:
    explicit HeadlessSession(DisplayMode mode = {640, 480, 32})
        : HeadlessSession(std::make_unique<HeadlessBackend>(mode)) {}
    // A backend of the test's own (one that records, or a clock of its own).
    explicit HeadlessSession(std::unique_ptr<HeadlessBackend> backend) : backend_(backend.get()) {
        InitToolkit(std::move(backend));
        robot_ = std::make_unique<Robot>(*backend_);
    }
    ~HeadlessSession() {
        robot_.reset();
        ShutdownToolkit();
    }
    HeadlessSession(const HeadlessSession&) = delete;
    HeadlessSession& operator=(const HeadlessSession&) = delete;

    HeadlessBackend& backend() { return *backend_; }
    Robot& robot() { return *robot_; }

  private:
    HeadlessBackend* backend_;
    std::unique_ptr<Robot> robot_;
};
