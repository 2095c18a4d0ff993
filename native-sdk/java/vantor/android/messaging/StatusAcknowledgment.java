package vantor.android.messaging;

import java.util.Map;

/** Read, accepted or declined. */
public final class StatusAcknowledgment extends Acknowledgment {
    public StatusAcknowledgment(Map<String, Object> json, StatusMessage message) {
        this(json, message, null);
    }

    /** One as it was stored ({@code stored} non-null), or a new one. */
    public StatusAcknowledgment(Map<String, Object> json, StatusMessage message, Acknowledgment.Stored stored) {
        super(json, message, stored, null, Acknowledgment.READ, Acknowledgment.ACCEPT, Acknowledgment.DECLINE);
    }

    public StatusMessage getMessage() { return (StatusMessage) message(); }
}
