#pragma once
// The trade client's RequestID counter and its two request tables.

#include <cstdint>
#include <map>
#include <mutex>

// A 32-bit counter under a mutex: the main thread (charts) and the network thread (message
// synchronisation) draw RequestIDs at the same time without duplicates. The first value is 1.
class RequestIdSequence {
public:
    RequestIdSequence() = default;
    RequestIdSequence(const RequestIdSequence&) = delete;
    RequestIdSequence& operator=(const RequestIdSequence&) = delete;

    std::uint32_t next() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return ++m_counter;
    }

private:
    std::mutex m_mutex;
    std::uint32_t m_counter = 0;
};

// RequestID of a request still waiting for its REQUEST_COMPLETION, with the MsgType of the request.
// Touched only on the network thread under the trade client's dispatch mutex, so it has no lock.
class PendingRequestTable {
public:
    void enter(std::uint32_t requestID, char msgType) { m_requests[requestID] = msgType; }
    // The MsgType entered for the RequestID, or 0 when it is not in the table.
    char find(std::uint32_t requestID) const {
        const auto it = m_requests.find(requestID);
        return it == m_requests.end() ? '\0' : it->second;
    }
    bool erase(std::uint32_t requestID) { return m_requests.erase(requestID) > 0; }
    std::size_t size() const { return m_requests.size(); }
    void clear() { m_requests.clear(); }

private:
    std::map<std::uint32_t, char> m_requests;
};

// Highest MsgID received per AccountID: the starting point of the next message synchronisation. A MsgID
// replaces the stored one only when it is larger. Network thread only, under the dispatch mutex.
class LastMessageTable {
public:
    void record(std::uint32_t accountID, std::uint32_t msgID) {
        auto [it, inserted] = m_lastMsgIds.try_emplace(accountID, msgID);
        if (!inserted && msgID > it->second) {
            it->second = msgID;
        }
    }
    // 0 for an account that is not in the table.
    std::uint32_t lastMsgID(std::uint32_t accountID) const {
        const auto it = m_lastMsgIds.find(accountID);
        return it == m_lastMsgIds.end() ? 0 : it->second;
    }
    void clear() { m_lastMsgIds.clear(); }

private:
    std::map<std::uint32_t, std::uint32_t> m_lastMsgIds;
};
