package vantor.android.messaging;

import java.util.Map;

/** Acknowledged without a type: it reads as "read". */
public final class AlertAcknowledgment extends Acknowledgment {
    public AlertAcknowledgment(Map<String, Object> json, AlertMessage message) {
        super(json, message, Acknowledgment.READ, Acknowledgment.READ);
    }

    public AlertMessage getMessage() { return (AlertMessage) message(); }
}
