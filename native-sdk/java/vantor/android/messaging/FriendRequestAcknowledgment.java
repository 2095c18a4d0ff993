package vantor.android.messaging;

import java.util.Map;

/** Accepted or declined. */
public final class FriendRequestAcknowledgment extends Acknowledgment {
    public FriendRequestAcknowledgment(Map<String, Object> json, FriendRequestMessage message) {
        super(json, message, null, Acknowledgment.ACCEPT, Acknowledgment.DECLINE);
    }

    public FriendRequestMessage getMessage() { return (FriendRequestMessage) message(); }
}
