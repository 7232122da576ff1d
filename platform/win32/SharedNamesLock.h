// The user's shared-memory names (named file mappings, the tables of
// windows) are made, opened and removed by one program at a time: a program
// that removes a name once its last holder has gone must not do so in the
// moment another program opens it.
#pragma once

namespace layer {

class SharedNamesLock {
 public:
  // Waits until no other program of the user holds the lock.
  SharedNamesLock();
  ~SharedNamesLock();
  SharedNamesLock(const SharedNamesLock&) = delete;
  SharedNamesLock& operator=(const SharedNamesLock&) = delete;

 private:
  int m_fd = -1;
};

}  // namespace layer
