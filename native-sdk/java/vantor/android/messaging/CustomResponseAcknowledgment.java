package vantor.android.messaging;

import java.util.Map;

/** Read, accepted or declined. */
public final class CustomResponseAcknowledgment extends Acknowledgment {
    public CustomResponseAcknowledgment(Map<String, Object> json, CustomResponseMessage message) {
        super(json, message, null, Acknowledgment.READ, Acknowledgment.ACCEPT, Acknowledgment.DECLINE);
    }

    public CustomResponseMessage getMessage() { return (CustomResponseMessage) message(); }
}
