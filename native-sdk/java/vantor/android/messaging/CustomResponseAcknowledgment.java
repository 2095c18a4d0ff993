package vantor.android.messaging;

import java.util.Map;

/** Read, accepted or declined. */
public final class CustomResponseAcknowledgment extends Acknowledgment {
    public CustomResponseAcknowledgment(Map<String, Object> json, CustomResponseMessage message) {
        this(json, message, null);
    }

    /** One as it was stored ({@code stored} non-null), or a new one. */
    public CustomResponseAcknowledgment(Map<String, Object> json, CustomResponseMessage message, Acknowledgment.Stored stored) {
        super(json, message, stored, null, Acknowledgment.READ, Acknowledgment.ACCEPT, Acknowledgment.DECLINE);
    }

    public CustomResponseMessage getMessage() { return (CustomResponseMessage) message(); }
}
