package vantor.android.messaging;

import java.util.Map;

/** Read, accepted or declined. */
public final class StatusAcknowledgment extends Acknowledgment {
    public StatusAcknowledgment(Map<String, Object> json, StatusMessage message) {
        super(json, message, null, Acknowledgment.READ, Acknowledgment.ACCEPT, Acknowledgment.DECLINE);
    }

    public StatusMessage getMessage() { return (StatusMessage) message(); }
}
