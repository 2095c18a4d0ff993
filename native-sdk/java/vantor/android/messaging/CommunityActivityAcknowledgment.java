package vantor.android.messaging;

import java.util.Map;

/** Acknowledged without a type: it reads as "read". */
public final class CommunityActivityAcknowledgment extends Acknowledgment {
    public CommunityActivityAcknowledgment(Map<String, Object> json, CommunityActivityMessage message) {
        this(json, message, null);
    }

    /** One as it was stored ({@code stored} non-null), or a new one. */
    public CommunityActivityAcknowledgment(Map<String, Object> json, CommunityActivityMessage message, Acknowledgment.Stored stored) {
        super(json, message, stored, Acknowledgment.READ, Acknowledgment.READ);
    }

    public CommunityActivityMessage getMessage() { return (CommunityActivityMessage) message(); }
}
