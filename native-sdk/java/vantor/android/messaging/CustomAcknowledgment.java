package vantor.android.messaging;

import java.util.Map;

/** Read, accepted or declined. */
public final class CustomAcknowledgment extends Acknowledgment {
    public CustomAcknowledgment(Map<String, Object> json, CustomMessage message) {
        super(json, message, null, Acknowledgment.READ, Acknowledgment.ACCEPT, Acknowledgment.DECLINE);
    }

    public CustomMessage getMessage() { return (CustomMessage) message(); }
}
