package vantor.android.messaging;

import java.util.Map;

/** Read, accepted or declined. */
public final class CustomAcknowledgment extends Acknowledgment {
    public CustomAcknowledgment(Map<String, Object> json, CustomMessage message) {
        this(json, message, null);
    }

    /** One as it was stored ({@code stored} non-null), or a new one. */
    public CustomAcknowledgment(Map<String, Object> json, CustomMessage message, Acknowledgment.Stored stored) {
        super(json, message, stored, null, Acknowledgment.READ, Acknowledgment.ACCEPT, Acknowledgment.DECLINE);
    }

    public CustomMessage getMessage() { return (CustomMessage) message(); }
}
