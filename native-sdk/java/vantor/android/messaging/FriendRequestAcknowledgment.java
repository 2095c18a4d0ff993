package vantor.android.messaging;

import java.util.Map;

/** Accepted or declined. */
public final class FriendRequestAcknowledgment extends Acknowledgment {
    public FriendRequestAcknowledgment(Map<String, Object> json, FriendRequestMessage message) {
        this(json, message, null);
    }

    /** One as it was stored ({@code stored} non-null), or a new one. */
    public FriendRequestAcknowledgment(Map<String, Object> json, FriendRequestMessage message, Acknowledgment.Stored stored) {
        super(json, message, stored, null, Acknowledgment.ACCEPT, Acknowledgment.DECLINE);
    }

    public FriendRequestMessage getMessage() { return (FriendRequestMessage) message(); }
}
