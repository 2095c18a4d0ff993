package vantor.android.messaging;

import java.util.Map;

/** Acknowledged without a type: it reads as "read". */
public final class CommunityActivityAcknowledgment extends Acknowledgment {
    public CommunityActivityAcknowledgment(Map<String, Object> json, CommunityActivityMessage message) {
        super(json, message, Acknowledgment.READ, Acknowledgment.READ);
    }

    public CommunityActivityMessage getMessage() { return (CommunityActivityMessage) message(); }
}
