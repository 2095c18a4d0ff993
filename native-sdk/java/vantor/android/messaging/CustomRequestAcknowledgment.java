package vantor.android.messaging;

import java.util.Map;

/** Read, accepted or declined. */
public final class CustomRequestAcknowledgment extends Acknowledgment {
    public CustomRequestAcknowledgment(Map<String, Object> json, CustomRequestMessage message) {
        this(json, message, null);
    }

    /** One as it was stored ({@code stored} non-null), or a new one. */
    public CustomRequestAcknowledgment(Map<String, Object> json, CustomRequestMessage message, Acknowledgment.Stored stored) {
        super(json, message, stored, null, Acknowledgment.READ, Acknowledgment.ACCEPT, Acknowledgment.DECLINE);
    }

    public CustomRequestMessage getMessage() { return (CustomRequestMessage) message(); }
}
