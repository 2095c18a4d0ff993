package vantor.android.messaging;

import java.util.Map;

/** Read, accepted or declined. */
public final class CustomRequestAcknowledgment extends Acknowledgment {
    public CustomRequestAcknowledgment(Map<String, Object> json, CustomRequestMessage message) {
        super(json, message, null, Acknowledgment.READ, Acknowledgment.ACCEPT, Acknowledgment.DECLINE);
    }

    public CustomRequestMessage getMessage() { return (CustomRequestMessage) message(); }
}
